// The game's own screens and pop-ups on a screen file of the input: beyond what the engine's
// screen loader reads, each finds its objects by id, takes lines of its text file and its own
// files, and runs its logic on them. The input's first byte picks the screen; the rest is the
// screen file and its text file (two NUL-separated parts). The screen is set up, started, run
// for a few frames (no GL context, so drawing is only arithmetic), left and freed.
// The newsletter window is no engine screen: for it the two parts are its own block file and
// its text lines, and it is shown and run for a few frames the same way.
#include <functional>
#include <memory>

#include "FuzzSupport.h"
#include "engine/screen/AppScreen.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Control.h"
#include "engine/system/Paths.h"
#include "game/kingdom/Kingdom.h"
#include "game/progress/Profile.h"
#include "game/puzzle/FlyingTiles.h"
#include "game/puzzle/GamePanel.h"
#include "game/levels/LevelFiles.h"
#include "game/puzzle/MainGame.h"
#include "game/levels/PlayFieldTables.h"
#include "game/levels/PuzzleGlobals.h"
#include "game/shell/AwardScreen.h"
#include "game/shell/ContinuePopUp.h"
#include "game/shell/Credits.h"
#include "game/shell/EnterName.h"
#include "game/shell/GiveAward.h"
#include "game/shell/Help.h"
#include "game/shell/InfoPopUp.h"
#include "game/shell/KingdomHelp.h"
#include "game/shell/LevelSummary.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/LoseScreen.h"
#include "game/shell/MainMenu.h"
#include "game/shell/Options.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/StagesScreen.h"
#include "game/startup/AppInit.h"
#include "online/NewsLetter.h"
#include "online/RateScreen.h"

namespace {

// A screen the input can pick: how it is made into its global (ReleaseAppScreens lets every
// such global go again).
using Kind = std::function<std::shared_ptr<TAppScreen>()>;

template <typename T, typename Make>
Kind ScreenKind(std::shared_ptr<T>& global, Make create) {
    return [&global, create] { return global = create(); };
}

const Kind kKinds[] = {
    ScreenKind(MainMenu, CreateMainMenu),
    ScreenKind(Options, CreateAppOptionsPopUp),
    ScreenKind(InfoPopUp, CreateInfoPopUp),
    ScreenKind(EnterName, CreateEnterName),
    ScreenKind(ContinuePopUp, CreateContinuePopUp),
    ScreenKind(Profiles, CreateProfileManager),
    ScreenKind(RateScreen, TRateScreen::Create),
    ScreenKind(LoadingScreen, CreateAppLoadingScreen),
    ScreenKind(LevelSummary, CreateLevelSummary),
    ScreenKind(LoseScreen, CreateLoseScreen),
    ScreenKind(HelpScreen, CreateHelpScreen),
    ScreenKind(Game, [] { return CreateMainGame(CreateShellNavigator()); }),
    ScreenKind(StagesScreen, CreateStagesScreen),
    ScreenKind(Kingdom, CreateKingdomScreen),
    ScreenKind(KingdomHelpScreen, CreateKingdomHelpScreen),
    ScreenKind(GiveAward, CreateGiveAward),
    ScreenKind(AwardsShow, CreateAwardScreen),
    ScreenKind(Credits, CreateCreditsScreen),
    nullptr,  // the newsletter window
};
constexpr size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

void ResetGlobals() {
    // Flights and the tiles they carry hold each other: cleared the way the game screen clears
    // them, not just dropped.
    ClearFlyingTiles();
    ReleaseAppScreens();
    ResetNewsLetterState();
    ResetProfileGlobals();
    ResetPuzzleGlobals();
    GamePanel::Reset();
    ResetPlayFieldTables();
    OptionsSettings::Reset();
    Control::Reset();
    TAsset::ResetCurrScreen();
    TAppScreen::CurrentlyLoadingScreen = nullptr;
}

// The newsletter window on the input as its settings file and text file.
void RunNewsLetter(const uint8_t* data, size_t size) {
    fuzz::WriteParts(data, size,
                     {fuzz::DataDir() + "newsletter/newsletter.dat", fuzz::DataDir() + "newsletter/newsletter.txt"});
    NewsLetter = std::make_shared<TNewsLetter>();
    NewsLetter->prepare();
    for (int frame = 0; frame < 3; ++frame) {
        NewsLetter->update();
        NewsLetter->draw();
    }
}

// A screen of the game on the input's screen file and text file.
void RunScreen(const Kind& kind, const uint8_t* data, size_t size) {
    const std::string file = fuzz::DataDir() + "screens/Fuzz/Fuzz.AppScreen";
    fuzz::WriteParts(data, size, {file, LocalizeDir + "Fuzz.txt"});
    // A player with a level to continue, as the screens find one in the game.
    Profile = std::make_shared<TProfile>();
    Profile->SetName("ANN");
    Profile->Level = 1;
    Profile->CurrScreen = "GameScreen";
    TSpecialLoads().Setup();

    auto screen = kind();
    screen->LoadFromFile(file);
    screen->SetupAssets();
    screen->Setup();
    if (screen == Game) Game->SetData(LoadLevel(bDir + "Game/Levels/Picross/Level-1.PACLevel"));
    auto popup = std::dynamic_pointer_cast<TAppPopUp>(screen);
    screen->Start();
    screen->Prepare();
    if (popup) popup->Show();
    for (int frame = 0; frame < 3; ++frame) {
        screen->Updating();
        screen->Interface();
        screen->Drawing();
    }
    if (popup) {
        popup->Hide();
        popup->OnUnlock();
    }
    screen->Leaving();
    screen->Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::BeginRun();
    ResetGlobals();
    WireHooks();
    const Kind& kind = kKinds[data[0] % kKindCount];
    if (kind) RunScreen(kind, data + 1, size - 1);
    else RunNewsLetter(data + 1, size - 1);
    ResetGlobals();
    return 0;
}
