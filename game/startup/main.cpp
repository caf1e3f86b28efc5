// The program's entry point: the game's start-up (globals, every screen and pop-up, the engine's
// initialisation with the partner splash screens, the loading screen), then the engine's frame
// loop, which ends the program through AppEnd (the window's close request, Command+Q, or the
// harness's frame limit). With no display to open the window on, and no driver asked for that
// needs none (SDL_VIDEODRIVER=offscreen for a headless run), it says so in one line on standard
// error and ends with status 1 before any folder or file is made.
//
// Its options are the table of CommandLine.h (`quiltora --help` or `-h` prints it); --version
// prints the version. An unknown option is one error line and the usage, a value missing,
// malformed or out of range (or a file to read that is not there) one line that names the option
// and what it takes, and the program ends with status 2 without starting. A data folder that is
// not there, or lacks what the player's first screens are made of, is one line and status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/screen/Console.h"
#include "engine/screen/Control.h"
#include "engine/system/Hook.h"
#include "engine/system/Paths.h"
#include "game/levels/LevelArranger.h"
#include "game/startup/AppInit.h"
#include "game/startup/CommandLine.h"
#include "game/startup/Harness.h"
#include "online/NewsLetter.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Strings.h"
#include "platform/System.h"

namespace {

const char* const kNoDisplayLine =
    "Quiltora needs a desktop to open its window on, and none is named (DISPLAY and WAYLAND_DISPLAY are "
    "not set); to run it without a window on purpose, start it with SDL_VIDEODRIVER=offscreen.";

}  // namespace

int main(int argc, char** argv) {
    const double mainEntered = SteadyNowMs();
    // Large blocks mapped on their own, the heap's top kept up to a few MB (platform/System.h).
    SetAllocatorThresholds();
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("quiltora %s\n", QUILTORA_VERSION);
        return 0;
    }
    if (!line.error.empty()) {
        PrintErrorLine("quiltora: %s", line.error.c_str());
        if (line.unknown) std::fputs(UsageText().c_str(), stderr);
        return 2;
    }
    const HarnessOptions& options = line.harness;
    // With no display named SDL would open its window offscreen, where nobody sees it, and the
    // game would go on writing the player's folders: say what is missing before anything is
    // made (the level arranger opens no window).
    if (!options.arrangeLevels && !WindowDisplayNamed()) {
        std::fprintf(stderr, "%s\n", kNoDisplayLine);
        return 1;
    }
    // A display named but out of reach (a stale DISPLAY, a forwarding that fails) is said the same
    // way: SDL would fall back to drawing offscreen and the game would run unseen.
    if (!options.arrangeLevels) {
        if (const std::string unreached = StartWindowVideo(); !unreached.empty()) {
            std::fprintf(stderr,
                         "Quiltora could not reach %s to open its window on; to run it without a window on purpose, "
                         "start it with SDL_VIDEODRIVER=offscreen.\n",
                         unreached.c_str());
            return 1;
        }
    }
    SetAppPathOptions(line.paths);
    // A data folder that is not there, or lacks the screens of the way to a level, is said in one
    // line before anything is read or the window opens: a game on it would stand on a black or an
    // empty screen for ever. (The level arranger reads levels of its own.)
    if (!options.arrangeLevels) {
        if (const std::string problem = DataFolderProblem(); !problem.empty()) {
            PrintErrorLine("%s", problem.c_str());
            return 1;
        }
    }
    StartHarnessTimings(options, mainEntered);
    SetFixedClock(options.fixedDelta);
    SetDirectDrawing(options.directDraw);
    SetFrameCache(!options.noFrameCache);
    SetDamageDrawing(!options.noBufferAge);
    SetFramePath(options.framePath);
    // Reports made during start-up reach the console's log once the window is open.
    StartConsoleReports();

    InitClassGlobals();
    InitProgramGlobals();
    InstallEngineModules();
    WireHooks();
    CreateAppScreens();
    SetAppFolderNames();
    InstallWriteFaults(options.failWrites);
    // The arranger is a tool of its own: no window, no frame loop.
    if (options.arrangeLevels) return LevelArranger::Mainloop();
    // The harness counts the splash screens' frames too, so it is in place before AppInit.
    InstallHarness(options);
    // A display lost under the window (platform/System.h) saves what is unsaved before the
    // process ends.
    SetDisplayLostHandler([] { AppSaveForLostDisplay(); });
    // Every hook is set by now: one left unset is said by name.
    TellHookSlots(options, ReportUnsetHooks());
    // Another game on the same per-user folder: nothing was read, and nothing is written (the
    // save-at-end list does not run).
    if (AppInit() != 0) return 1;
    LoadNewsLetter();
    StartLoadingScreen();
    return AppRun();
}
