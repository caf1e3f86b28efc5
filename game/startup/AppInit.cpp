#include "game/startup/AppInit.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/data/ValueTypes.h"
#include "engine/screen/AVO.h"
#include "engine/media/SoundManager.h"
#include "engine/AppManagers.h"
#include "engine/screen/Component.h"
#include "engine/screen/GameObject.h"
#include "engine/particles/Emitter.h"
#include "engine/screen/Asset.h"
#include "engine/screen/Console.h"
#include "engine/screen/ControlHooks.h"
#include "engine/screen/Control.h"
#include "engine/screen/ScreenCrosser.h"
#include "engine/basics/AppTime.h"
#include "engine/basics/Basics.h"
#include "engine/window/Display.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "engine/data/Settings.h"
#include "engine/screen/MouseCursor.h"
#include "platform/Strings.h"
#include "engine/ui/UI_Object.h"
#include "game/effects/EffectsStartup.h"
#include "game/effects/EngParticle.h"
#include "game/kingdom/Kingdom.h"
#include "game/progress/Awards.h"
#include "game/progress/PlayerNotices.h"
#include "game/progress/Profile.h"
#include "game/progress/ProgressScreens.h"
#include "game/levels/Numbers.h"
#include "game/puzzle/FlyHints.h"
#include "game/puzzle/MainGame.h"
#include "game/levels/PlayFieldTables.h"
#include "game/puzzle/Tutorial.h"
#include "game/shell/AwardScreen.h"
#include "game/shell/Branding.h"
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
#include "game/shell/MiniLevel.h"
#include "game/shell/Options.h"
#include "game/shell/Pause.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/StagesScreen.h"
#include "online/Launcher.h"
#include "online/NewsLetter.h"
#include "online/RateScreen.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/System.h"

namespace {
// The lock file of one game per per-user folder.
const char* const kLockFileName = "Quiltora.lock";
// How long a second game's dialog, which says that the first runs, stays up unless closed.
constexpr int kAlreadyRunningDialogSeconds = 20;
// The screens' files of the way from the start to a level: without one of them the player meets a
// screen with nothing on it to act on.
const char* const kStartScreenFiles[] = {MainMenuScreenFile, KingdomScreenFile, StagesScreenFile, GameScreenFile};
}  // namespace

std::string DataFolderProblem() {
    const TAppDataChoice data = FindGameDataDir();
    const std::string fix = "; name the game's data folder with --data DIR.";
    if (!data.found)
        return (data.named ? "Quiltora cannot start: its data folder " + data.where + " does not exist"
                           : "Quiltora cannot start: no data folder was found (" + data.where + ")") +
               ", so " + kStartScreenFiles[0] + " cannot be read" + fix;
    for (const char* file : kStartScreenFiles)
        if (FileType(data.dir + file) != 1)
            return "Quiltora cannot start: its data folder '" + data.dir + "' lacks " + file + fix;
    return "";
}

void InitClassGlobals() {
    TEngParticlePackage::allPackages.clear();
    OptionsSettings::Reset();
    TLevelSummary::Package = CreateEngParticlePackage(500);
    ResetMiniLevelGlobals();
    Tutorial::Reset();
}

void InitProgramGlobals() {
    InitComponentNames();
    CurrScreenCrosser = CreateAppCrosser();
    Console::AddCommand(std::make_shared<TCCSaveScreen>());
    Console::AddCommand(std::make_shared<TCCShowScreenBorders>());
    deltaTime = TDeltaTime::Create(60.0f);
    deltaTime->SetFPS(60.0f);
    bDir = GetAppDir();
    if (FileType(bDir) != 2) Error("Data folder not found: " + bDir, Here());
    SetDefaultFontPath(bDir + "fonts/DejaVuSans.ttf");
    CheatsOn = FileType("Cheats.txt");
    SetAppVersionUrl(AppDir() + "/src/app/");
    InitGameObjectNames();
    InitColorConstants();
}

void InstallEngineModules() {
    InstallAVO();
    InstallEmitters();
    InstallWidgets();
}

namespace {
// The screens of a player's progress's flow; the game screen takes the level it is handed. A
// game screen that does not exist is said, once.
class TShellProgressScreens final : public TProgressScreens {
public:
    std::shared_ptr<TAppScreen> ScreenOf(ProgressPlace place, const std::shared_ptr<TLevel>& level) override {
        switch (place) {
            case ProgressPlace::Game:
                if (!Game) {
                    if (!gameMissingTold_) ProgramError("The progress goes to the game screen, which does not exist");
                    gameMissingTold_ = true;
                    return nullptr;
                }
                Game->SetData(level);
                return Game;
            case ProgressPlace::KingdomScreen: return Kingdom;
            case ProgressPlace::StagesMap: return StagesScreen;
            case ProgressPlace::Summary: return LevelSummary;
        }
        return nullptr;
    }

private:
    bool gameMissingTold_ = false;
};
}  // namespace

void WireHooks() {
    // The frame driver: the global assets the loading screen loads, and the message pop-up
    // through which any folder tells the player.
    ControlHooks::AddGlobalAsset = [](const std::shared_ptr<TAsset>& asset) {
        if (!LoadingScreen) return false;
        LoadingScreen->AddGlobalAsset(asset);
        return true;
    };
    ControlHooks::ShowMessage = [](const std::string& text, int mode, void (*yes)(), void (*no)()) {
        // (While the pop-up is open, or still closing from its callback, a message waits: shown
        // over it, it would be lost.)
        if (!InfoPopUp || isAppPopUpHidden(InfoPopUp) == 0) return false;
        ShowInfo(text, mode, yes, no);
        return true;
    };

    // A player's progress: the screens of its flow, handed in (not a slot).
    SetProgressScreens(std::make_shared<TShellProgressScreens>());
}

namespace {
// The shell's screens that the game screen opens; a won level comes to the summary straight,
// without the cross-fade. A screen that does not exist is said, once each.
class TShellNavigator final : public TGameNavigator {
public:
    void ShowSummary(const std::shared_ptr<TLevel>& level) override {
        if (!LevelSummary) return Missing("the level summary");
        LevelSummary->SetData(level);
        SetAppScreen(LevelSummary);
    }
    void SummaryAhead() override {
        if (LevelSummary) LevelSummary->AskAhead();
    }
    void ShowLose() override { Show(LoseScreen, "the lose pop-up"); }
    void ShowHelp() override { Show(HelpScreen, "the help pop-up"); }
    void ShowOptions() override { Show(Options, "the options pop-up"); }
    std::shared_ptr<TEngParticlePackage> SummaryParticles() override { return TLevelSummary::Package; }

private:
    std::set<std::string> missing_;
    void Missing(const std::string& what) {
        if (missing_.insert(what).second) ProgramError("The game screen opens " + what + ", which does not exist");
    }
    template <class PopUp>
    void Show(const std::shared_ptr<PopUp>& popup, const char* what) {
        if (popup) ShowAppPopUp(popup);
        else Missing(what);
    }
};
}  // namespace

std::shared_ptr<TGameNavigator> CreateShellNavigator() { return std::make_shared<TShellNavigator>(); }

void CreateAppScreens() {
    LoadingScreen = CreateAppLoadingScreen();
    ControlHooks::PauseScreen = std::make_shared<TPauseScreen>();
    Profiles = CreateProfileManager();
    Options = CreateAppOptionsPopUp();
    InfoPopUp = CreateInfoPopUp();
    EnterName = CreateEnterName();
    branding = std::make_shared<TBranding>();
    SpecialLoads = CreateSpecialLoadsScreen();
    // The package of the effects given none.
    InitEngParticles();
    // The flying-star list of puzzle play comes here.
    CreatePlayScreens();

    // Switched on only with a real server to sign up with (the game ships without one).
    NewsLetterOn = NewsLetterSwitch(bDir);
    NewsLetter = std::make_shared<TNewsLetter>();
    LauncherOn = LauncherMarkerKind(bDir);
    StoreBuild = StoreBuildSetting();
    RateScreen = TRateScreen::Create();
}

void CreatePlayScreens() {
    MainMenu = CreateMainMenu();
    Game = CreateMainGame(CreateShellNavigator());
    // Over the game screen the options offer Menu and Replay.
    OptionsSettings::AddScreen(Game);
    Kingdom = CreateKingdomScreen();
    StagesScreen = CreateStagesScreen();
    Credits = CreateCreditsScreen();
    ContinuePopUp = CreateContinuePopUp();
    LevelSummary = CreateLevelSummary();
    LoseScreen = CreateLoseScreen();
    HelpScreen = CreateHelpScreen();
    KingdomHelpScreen = CreateKingdomHelpScreen();
    AwardsList.clear();  // filled by the awards pop-up's set-up
    AwardsShow = CreateAwardScreen();
    GiveAward = CreateGiveAward();
}

void ReleaseAppScreens() {
    LoadingScreen = nullptr;
    ControlHooks::PauseScreen = nullptr;
    Profiles = nullptr;
    Options = nullptr;
    InfoPopUp = nullptr;
    EnterName = nullptr;
    branding = nullptr;
    SpecialLoads = nullptr;
    MainMenu = nullptr;
    Game = nullptr;
    Kingdom = nullptr;
    StagesScreen = nullptr;
    Credits = nullptr;
    ContinuePopUp = nullptr;
    LevelSummary = nullptr;
    LoseScreen = nullptr;
    HelpScreen = nullptr;
    KingdomHelpScreen = nullptr;
    AwardsList.clear();
    AwardsShow = nullptr;
    GiveAward = nullptr;
    NewsLetter = nullptr;
    RateScreen = nullptr;
}

void SetAppFolderNames() {
    SetAppRootFolderName("Velkaro");
    SetAppDataFolderName("Quiltora-2");
}

int AppInitLauncher() {
    // Switched off, the launcher reads none of its files (its server's address included).
    if (LauncherOn == 0) return 0;
    InitLauncher(LauncherAppId, LauncherPackageUrl(StoreBuild));
    ShowLauncher();
    return 0;
}

bool AppInitLock() {
    switch (LockAppDataFolder(kLockFileName)) {
        case AppFolderLock::Busy: {
            // Nothing of the folder has been read, and nothing is written: the game that runs
            // keeps its players as they are.
            const std::string text = "Quiltora is already running for this user (its files are in " + AppDataFolder +
                                     "). Only one game at a time can use them, so this one closes; switch to the game "
                                     "that is open.";
            // Said to whoever started it: on the terminal, in plain words, and in a dialog of the
            // desktop for a start from the menu.
            PrintErrorLine("%s", text.c_str());
            // (Up for a while at most: the game that was started ends, whatever the player does.)
            ShowPlainDialogFor("Quiltora", text, kAlreadyRunningDialogSeconds);
            return false;
        }
        case AppFolderLock::Unavailable:
            // Not the only game on these files for certain: this one runs, but writes nothing in
            // the per-user folders, so that it can never write over another game's saves (every
            // save it tries is told as failed), and leaves any temporary file where it is.
            RefuseWritesBelow(AppDataRootFolder, ENOLCK);
            TellPlayer(
                "Quiltora could not make sure that it is the only game using your saves. To keep them "
                "safe, nothing is saved while this game runs.");
            return true;
        case AppFolderLock::Taken: break;
    }
    RemoveAppLeftoverTempFiles();
    return true;
}

int AppInit() {
    InitSinCosTables();
    // From here on no file is read outside the data folder and the per-user folder (the
    // launcher's is inside it), whatever name a data file gives: ".." and links leading out
    // are refused with a line.
    AllowReadsBelow(bDir);
    // Its texts keep the data's budgets; the player's files, below the per-user folder, none.
    SetDataFolder(bDir);
    AppInitFolders();
    AllowReadsBelow(AppDataRootFolder);
    // The player's own folders, wherever a link puts them.
    for (const char* own : {"/Profiles", "/Data"}) AllowReadsBelow(AppDataFolder + own);
    if (!AppInitLock()) return 1;
    AppInitSettings();
    KeepUnreadableSettingsAside();
    SetAppTitle("Quiltora");
    AppInitGraphics();
    AppInitLauncher();
    AppInitManagers();
    SetupPause();
    AppInitBranding();
    AppInitControl();
    return 0;
}

void StartLoadingScreen() {
    if (!LoadingScreen) return;
    LoadingScreen->SetStartScreen(MainMenu);
    Control::SetScreenInstant(LoadingScreen);
    LoadingScreen->OnBegin();
    LoadingScreen->Start();
}
