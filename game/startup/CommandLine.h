// The program's command line: every option it takes, with the value each takes, what --help
// prints, and the reading that checks each value where it is read. An option that is unknown, or
// whose value is missing, malformed or out of range, ends the program before anything starts.
#pragma once
#include <string>
#include <vector>

#include "engine/system/Paths.h"
#include "platform/Graphics.h"

// The options of the harness that runs the game headless (tests, benchmarks, tools) and of the
// level tools.
struct HarnessOptions {
    std::string input;
    std::string screenshot;
    int frames = -1;  // -1: until the program is ended
    bool fixedDelta = false;
    bool paced = false;
    bool timings = false;
    bool directDraw = false;
    bool noFrameCache = false;
    bool noBufferAge = false;
    FramePath framePath = FramePath::Auto;
    int menuFrames = -1;     // -1: no limit counted from the main menu
    int level = 0;           // 0: no level started by the harness
    std::string levelFile;   // a level file to play; empty: none
    bool editLevel = false;  // with the level editor switched on
    bool arrangeLevels = false;
    std::vector<int> shotFrames;
    bool fromMenu = false;
    std::string failWrites;  // "disk-full", "read-only", "kill-at-N"; empty: writes as they come
    // Costs planted for the benchmarks' own tests (hidden from --help): the main thread spins this
    // many ms of its CPU in the first frame of every switch, and at every frame's start this share
    // (percent) of the whole process's CPU of the frame before.
    int plantSwitchCostMs = 0;
    // The same slow frame as this share (percent) of the switches' reference work (--timings
    // --switch-reference), which a loaded machine slows as it slows the reference.
    int plantSwitchWorkPercent = 0;
    int plantFrameCostPercent = 0;
    // Every frame's screen drawn a second time over itself before it is shown.
    bool plantDrawTwice = false;
    // The switch's slow frame spun on a thread of its own while the main thread waits for it (work
    // the main thread's CPU time does not see, as a renderer's thread's is not).
    bool plantOnThread = false;
    // With it, the frame's share is spun (or the screen drawn twice) only in the frames of the
    // screens of these names (separated by commas, spaces written as underscores), and the
    // switch's slow frame only in the frame that makes them in a switch: those screens alone made
    // costlier.
    std::vector<std::string> plantScreens;
    // When the main menu comes, a request the X server refuses is sent on the window's connection
    // (hidden): the test that an X error, the window still there, does not end the game.
    bool plantXError = false;
    // With --timings: a fixed work measured at every switch, the switch's reference (hidden).
    bool switchReference = false;
};

// What an option's value is.
enum class OptionValue {
    None,        // a switch: no value
    Folder,      // a folder's path
    File,        // the path of a file that is there, to read
    NewFile,     // the path of a file to write
    Count,       // a whole number from 0
    Level,       // a level's number, from 1 to the last level
    FrameList,   // whole numbers from 0, separated by commas
    FramePath,   // a frame path's name (FramePathFromName)
    WriteFault,  // disk-full, read-only, interrupted or kill-at-N with N from 1
    Names        // screens' names, separated by commas: letters, digits and underscores (a space written as one)
};

struct CommandLineOption {
    const char* name;
    const char* value;  // the value's name in the usage ("N", "DIR"); null for a switch
    OptionValue kind;
    const char* text;  // what it does, for --help; null: left out of it (the benchmarks' own options)
};

// Every option the program reads, in the order --help lists them.
const std::vector<CommandLineOption>& CommandLineOptions();
// What a value of the kind takes, in words ("a whole number from 0").
std::string ValueTakes(OptionValue kind);

// What --help prints: the usage, then one line an option.
std::string UsageText();

struct CommandLine {
    HarnessOptions harness;
    AppPathOptions paths;  // --data and --user-dir (TakeAppPathOption)
    bool help = false;     // --help came, before anything wrong: print the usage and end
    bool version = false;  // --version came so
    // What is wrong, in one line that names the option (and, for a value, what it takes, or the
    // file to read that is not there); empty when nothing is. `unknown`: the option itself is none of the table's, and
    // the usage follows the line.
    std::string error;
    bool unknown = false;
};

// Reads the arguments (argv[0] excluded) in order, up to the first wrong one or --help or
// --version (so "--help" as another option's value is a missing value, and nothing after --help
// is looked at). A value is the next argument, unless that is empty or begins with "--".
CommandLine ParseCommandLine(const std::vector<std::string>& args);
