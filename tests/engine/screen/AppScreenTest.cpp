// Screens: their files (loading, saving, text files, messages), layers, the update and drawing
// passes and the life cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/screen/AppScreen.h"
#include "engine/screen/GameObject.h"
#include "engine/media/TxtFile.h"
#include "engine/system/FileRequester.h"
#include "platform/DataMeter.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Strings.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"
#include "engine/screen/AppScreenTestSupport.h"

namespace {

using namespace screentest;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Saves into a block of its own, so that two objects can be compared by their whole text instead
// of field by field.
std::string ObjectText(const TGameObjectPtr& obj) {
    auto root = CreateBlockFile("r");
    obj->Save(root);
    return BlockFileToText(root);
}

// Gives the names in file order, so the tests can check both which blocks a screen writes and
// their order.
std::vector<std::string> ChildNames(const TBlockFilePtr& block) {
    std::vector<std::string> names;
    for (auto& c : block->SubFiles) names.push_back(c->name);
    return names;
}

// A screen file of one inline object with a sub-object, one exported object, a reference that
// climbs out of the screen's "GameObjects" folder and a type the factory does not know.
const char* const kMenuFile =
    "Data{\nName = \"Menu\"\n}\n"
    "Flags{\nisSetupedAtLoading = 1.9\nisFreedByLeave = 1\n}\n"
    "Objects{\n"
    "GameObject{\nBasic{\nName = \"Panel\"\nId = 3\nDrawLayer = 2\n}\nFlags{\nisSavedInternaly = 1\n}\n"
    "SubObjects{\nGameObject{\nBasic{\nName = \"Label\"\nId = 4\n}\n}\n}\n}\n"
    "GameObject{\nLoadObject = \"Box\"\n}\n"
    "GameObject{\nLoadObject = \"../../Escape\"\n}\n"
    "GameObject{\nBasic{\nName = \"Odd\"\nType = 9\n}\n}\n"
    "}\n";

// Builds a folder tree in a temporary directory: text files under Local/en, and the menu screen in
// a folder of its own, where its exported objects go too.
class AppScreenTest : public ScreenFixture {
protected:
    testsupport::TempDir dir;
    std::string menuDir;
    std::string menuFile;

    void SetUp() override {
        // The base fixture is set up first, so the LocalizeDir set below is the one that stays.
        ScreenFixture::SetUp();
        LocalizeDir = dir.path() + "/Local/en/";
        CreateDir(LocalizeDir);
        menuDir = dir.path() + "/screens/Menu";
        menuFile = menuDir + "/Menu.AppScreen";
        CreateDir(menuDir);
    }

    // Lays out the files that kMenuFile refers to, with Box in the GameObjects folder beside the
    // screen file.
    void WriteMenu() {
        WriteFileBytes(menuFile, kMenuFile);
        WriteFileBytes(LocalizeDir + "Menu.txt", "Play\nQuit\n");
        auto box = std::make_shared<TGameObject>();
        box->name = "Box";
        box->id = 9;
        auto lid = std::make_shared<TGameObject>();
        lid->name = "Lid";
        box->AddSubObject(lid);
        ExportGameObject(menuDir + "/GameObjects", box.get());
        auto escape = std::make_shared<TGameObject>();
        escape->name = "Escape";
        // Escape really exists at the place that "../../Escape" leads to, so its absence after
        // loading comes from the refused reference and not from a missing file.
        ExportGameObject(dir.path() + "/screens", escape.get());
    }
};

// Takes a screen through loading, saving under a new name and loading again, and compares the
// objects by their saved text.
TEST_F(AppScreenTest, LoadSaveAndLoadAgainGivesTheSameObjects) {
    WriteMenu();
    auto screen = MakeScreen("Given");
    screen->FileUrl = menuFile;
    screen->Load(nullptr, nullptr);

    EXPECT_EQ(screen->name, "Menu");
    // The file says 1.9; the fraction is cut off, not rounded up to 2.
    EXPECT_EQ(screen->isSetupedAtLoading, 1);
    EXPECT_EQ(screen->isFreedByLeave, 1);
    // The climbing reference and the unknown type are left out, without an error or critical
    // report as the checks below show.
    EXPECT_EQ(Names(screen->Objects), (std::vector<std::string>{"Panel", "Box"}));
    EXPECT_EQ(screen->FindObject("Label")->Parent, screen->Objects[0].get());
    EXPECT_EQ(screen->FindObject("Lid")->Screen, screen.get());
    EXPECT_EQ(screen->TextFileUrl, LocalizeDir + "Menu.txt");
    // Texts are counted from 1, and a number past the last line gives an empty text.
    EXPECT_EQ(screen->GetTxt(2), "Quit");
    EXPECT_EQ(screen->GetTxt(3), "");
    EXPECT_EQ(TAsset::CurrScreen, screen.get());
    EXPECT_EQ(TAppScreen::CurrentlyLoadingScreen, screen.get());
    EXPECT_EQ(TAppDrawObject::CurrScreen, nullptr);
    // Panel is on layer 2 and is drawn last. Label keeps its own layer, so a sub-object can be
    // drawn before its parent.
    EXPECT_EQ(Names(screen->DrawLayers), (std::vector<std::string>{"Label", "Box", "Lid", "Panel"}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Criticals().empty());

    // Objects that are not saved, a global one, and a second object called Box.
    auto skipped = std::make_shared<TGameObject>();
    skipped->name = "Skipped";
    skipped->isNotSaved = 1;
    auto global = std::make_shared<TGameObject>();
    global->name = "Global";
    global->isGlobal = 1;
    auto twin = std::make_shared<TGameObject>();
    twin->name = "Box";
    twin->id = 10;
    for (auto& o : {skipped, global, twin}) screen->AddObject(o);

    const std::string copyFile = dir.path() + "/out/Copy.AppScreen";
    CreateDir(dir.path() + "/out");
    // Saving under another path makes that path the screen's own and moves the texts to Copy.txt,
    // leaving Menu.txt as it was.
    EXPECT_EQ(screen->SaveToFile(copyFile), copyFile);
    EXPECT_EQ(screen->FileUrl, copyFile);
    EXPECT_EQ(screen->TextFileUrl, LocalizeDir + "Copy.txt");
    EXPECT_EQ(ReadFileBytes(LocalizeDir + "Copy.txt"), "Play\nQuit\n");
    EXPECT_EQ(ReadFileBytes(LocalizeDir + "Menu.txt"), "Play\nQuit\n");

    auto saved = LoadBlockFile(copyFile);
    EXPECT_EQ(ChildNames(saved), (std::vector<std::string>{"DATA", "ASSETS", "FLAGS", "OBJECTS"}));
    // The text file follows from the new screen file's name, so no entry for it has to be written.
    ASSERT_EQ(GetBlockFile(saved, "Data")->SubFiles.size(), 1u);  // "Name" only
    const auto objects = GetBlockFilesList(GetBlockFile(saved, "Objects"), "GameObject");
    // Five objects are on the screen, but the unsaved and the global one are left out.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(GetBFString(objects[0], "Basic::Name", 0), "Panel");  // written inline
    EXPECT_EQ(GetBFString(objects[1], "LoadObject", 0), "Box");
    EXPECT_EQ(GetBFString(objects[2], "LoadObject", 0), "Box_2");  // no overwrite of the first

    auto again = MakeScreen("Again");
    again->LoadFromFile(copyFile);
    // The twin is stored as Box_2 only to keep the two files apart; its own name is still Box
    // after loading.
    ASSERT_EQ(Names(again->Objects), (std::vector<std::string>{"Panel", "Box", "Box"}));
    const std::vector<TGameObjectPtr> expected = {screen->Objects[0], screen->Objects[1], twin};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ObjectText(again->Objects[i]), ObjectText(expected[i]));
    }
    EXPECT_EQ(again->GetTxt(1), "Play");
}

// The game objects a screen file makes are counted as that file makes them: past what one file
// may make, the file makes no more, with one line naming it; another file's objects are all made,
// and a screen's objects gone give their room back.
TEST_F(AppScreenTest, AScreenFileMakesTheGameObjectsItsShareHoldsAndNoMore) {
    // The refusals already reported are remembered across calls, so they are cleared before the
    // test and again after it.
    ResetDataMadeRefusals();
    // Objects of other tests may still be counted, so the totals are compared with this starting
    // value and not with zero.
    const int64_t before = DataMadeHeld();
    // The number of objects that fit is worked out from the share, so the test follows if either
    // size changes.
    const int fits = static_cast<int>(DataMadeFileShare() / kDataGameObjectBytes);
    // Writes a screen file with the given number of small objects, plus a text file so that no
    // missing-text error gets into the output.
    const auto screenOf = [&](const std::string& name, int objects) {
        std::string text = "Data{\nName = \"" + name + "\"\n}\nObjects{\n";
        for (int i = 0; i < objects; ++i) text += "GameObject{\nBasic{\nName = \"O" + std::to_string(i) + "\"\n}\n}\n";
        const std::string file = dir.path() + "/" + name + ".AppScreen";
        WriteFileBytes(file, text + "}\n");
        WriteFileBytes(LocalizeDir + name + ".txt", "Play\n");
        return file;
    };
    // One file asks for 40 objects more than fit, the other for far fewer.
    const std::string many = screenOf("Many", fits + 40), few = screenOf("Few", 30);
    {
        // Both screens live in this block only, so that their objects are gone by the time the
        // counts are read again after it.
        auto crowded = MakeScreen("Many"), other = MakeScreen("Few");
        testsupport::CaptureOutput();
        crowded->LoadFromFile(many);
        other->LoadFromFile(few);
        const std::string out = testsupport::CapturedOutput();
        EXPECT_EQ(static_cast<int>(crowded->Objects.size()), fits);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find("The file '" + many + "' would make more game objects than the data may hold"),
                  std::string::npos)
            << out;
        EXPECT_EQ(other->Objects.size(), 30u) << "another file is let through";
        EXPECT_EQ(DataMadeByFile(many), fits * kDataGameObjectBytes);
        EXPECT_EQ(DataMadeHeld(), before + (fits + 30) * kDataGameObjectBytes);
        // Read again, the refused file makes nothing more and says nothing more.
        testsupport::CaptureOutput();
        // The first screen still holds the file's whole share at this point, so the second reading
        // has no room left.
        MakeScreen("Many")->LoadFromFile(many);
        EXPECT_EQ(testsupport::CapturedOutput(), "");
        // The room comes back when the objects are gone, which takes both freeing the screens and
        // leaving the block.
        crowded->Free();
        other->Free();
    }
    EXPECT_EQ(DataMadeByFile(many), 0);
    EXPECT_EQ(DataMadeHeld(), before) << "the screens' objects gone, their room is given back";
    ResetDataMadeRefusals();
}

// Checks the wording of the reports and that each is given once. The cases share one error list,
// so the expected counts depend on the order of the steps.
TEST_F(AppScreenTest, ReportsCarryTheirExactTexts) {
    auto screen = MakeScreen("Menu");
    const std::string missing = dir.path() + "/Nowhere.AppScreen";
    testsupport::CaptureOutput();
    screen->LoadFromFile(missing);
    const std::string out = testsupport::CapturedOutput();
    EXPECT_EQ(out,
              "WARNING ( File: AppScreen  Code: TAppScreen::LoadFromFile ) No screen file '" + missing + "' found\n");
    // The path is kept even though nothing was loaded, but the screen does not become the current
    // one.
    EXPECT_EQ(screen->FileUrl, missing);
    EXPECT_EQ(TAsset::CurrScreen, nullptr);

    // A screen file refused whole (nested past the reader's limit) is told by its reading alone,
    // not called damaged as well.
    const std::string deep = dir.path() + "/Deep.AppScreen";
    std::string braces;
    // The bound is inclusive, so the file opens exactly one block more than the reader's limit.
    for (size_t i = 0; i <= kMaxBlockDepth; ++i) braces += "Objects{\n";
    WriteFileBytes(deep, braces);
    // The text file exists, so the single error counted below can only be about the nesting.
    WriteFileBytes(LocalizeDir + "Deep.txt", "Play\n");
    Errors().clear();
    testsupport::CaptureOutput();
    MakeScreen("Deep")->LoadFromFile(deep);
    // Ends the capture; the text itself is not needed, since the error list is checked instead.
    testsupport::CapturedOutput();
    ASSERT_EQ(Errors().size(), 1u) << (Errors().empty() ? "" : Errors().back());
    EXPECT_NE(Errors()[0].find("nests blocks deeper than 1000 levels; it is not read!"), std::string::npos);
    Errors().clear();

    // A screen file whose text file is missing: loaded without texts.
    WriteFileBytes(menuFile, "Data{\nName = \"Menu\"\n}\n");
    screen->LoadFromFile(menuFile);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "ERROR Unable to load txt file '" + LocalizeDir +
                               "Menu.txt' for screen 'Menu'! - No such file or directory!");
    // Said once: its lines then read as empty.
    EXPECT_EQ(screen->GetTxt(1), "");
    EXPECT_EQ(screen->GetTxt(2), "");
    EXPECT_EQ(Errors().size(), 1u);
    // A screen never loaded has no texts to give.
    auto unloaded = MakeScreen("Never");
    EXPECT_EQ(unloaded->GetTxt(1), "");
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "ERROR TxtFile for screen 'Never' not initiated!");

    auto play = std::make_shared<TGameObject>();
    play->name = "Play";
    auto inner = std::make_shared<TGameObject>();
    inner->name = "Inner";
    auto deepest = std::make_shared<TGameObject>();
    deepest->name = "Deepest";
    inner->AddSubObject(deepest);
    play->AddSubObject(inner);
    screen->AddObject(play);
    testsupport::CaptureOutput();
    // Names are matched with their case, so 'play' does not find Play.
    EXPECT_EQ(screen->FindObject("play"), nullptr);
    EXPECT_EQ(screen->FindObjectInd(7), nullptr);
    EXPECT_EQ(testsupport::CapturedOutput(),
              "WARNING Couldn't find object named 'play'!\nWARNING Couldn't find object with id '7'!\n");

    // Moving an object below itself would turn the tree into a ring. The move is refused both for
    // a sub-object two levels down and for the object itself, and the tree stays as it was.
    screen->MoveObject(play.get(), deepest.get());
    screen->MoveObject(play.get(), play.get());
    EXPECT_EQ(Criticals(), std::vector<std::string>(2, "Object 'Play' can't be moved into one of it's children!"));
    EXPECT_EQ(Names(screen->Objects), std::vector<std::string>{"Play"});
    EXPECT_EQ(play->Parent, nullptr);
    // A sub-object moved to no parent becomes a top-level object.
    screen->MoveObject(deepest.get(), nullptr);
    EXPECT_EQ(Names(screen->Objects), (std::vector<std::string>{"Play", "Deepest"}));
    EXPECT_TRUE(inner->SubObjects.empty());
}

// Runs each form of the entry through loading, saving and loading again. The url is kept as
// written, with #LANG# in it, and the language is put in only when the file is read or written.
TEST_F(AppScreenTest, TextFileFollowsTxtFileUrlAndSavingKeepsIt) {
    const std::string other = dir.path() + "/texts/Alt.txt";
    CreateDir(dir.path() + "/texts");
    CreateDir(dir.path() + "/en");
    WriteFileBytes(LocalizeDir + "Menu.txt", "Default\n");
    WriteFileBytes(other, "Other\n");
    WriteFileBytes(dir.path() + "/en/Lang.txt", "Language\n");
    struct Case {
        std::string entry;  // the "TxtFileUrl" line ("" for none)
        std::string url;    // TextFileUrl after loading
        std::string firstLine;
    };
    const Case cases[] = {
        {"", LocalizeDir + "Menu.txt", "Default"},
        {"TxtFileUrl = \"\"\n", LocalizeDir + "Menu.txt", "Default"},
        {"TxtFileUrl = \"" + other + "\"\n", other, "Other"},
        {"TxtFileUrl = \"" + dir.path() + "/#LANG#/Lang.txt\"\n", dir.path() + "/#LANG#/Lang.txt", "Language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The menu file is written anew for each case, because the save further down replaces it.
        WriteFileBytes(menuFile, "Data{\nName = \"Menu\"\n" + c.entry + "}\n");
        auto screen = MakeScreen("Menu");
        screen->LoadFromFile(menuFile);
        EXPECT_EQ(screen->TextFileUrl, c.url);
        EXPECT_EQ(screen->GetTxt(1), c.firstLine);

        // Saved back: the texts go where they came from and the file still names them.
        screen->TxtFile->txt.push_back("Added");
        screen->SaveToFile("");
        // The language used in this test is en, so this is the real file behind the kept url.
        const std::string written = Replace(c.url, "#LANG#", "en");
        EXPECT_EQ(ReadFileBytes(written), c.firstLine + "\nAdded\n");
        auto reloaded = MakeScreen("Again");
        reloaded->LoadFromFile(menuFile);
        EXPECT_EQ(reloaded->TextFileUrl, c.url);
        EXPECT_EQ(reloaded->GetTxt(2), "Added");
        // Takes the added line out again, since the first two cases share Menu.txt and the second
        // expects it with one line.
        WriteFileBytes(written, c.firstLine + "\n");
    }
    EXPECT_TRUE(Errors().empty());
}

// A screen told not to use texts has no TxtFile object, and saving it must not replace an existing
// text file with an empty one.
TEST_F(AppScreenTest, SavingWithoutTextsNeverWipesATextFile) {
    WriteFileBytes(menuFile, "Data{\nName = \"Menu\"\n}\n");
    WriteFileBytes(LocalizeDir + "Menu.txt", "Keep me\n");
    auto screen = MakeScreen("Menu");
    screen->isNotUsingText = 1;
    screen->LoadFromFile(menuFile);
    EXPECT_EQ(screen->TxtFile, nullptr);
    EXPECT_EQ(screen->SaveToFile(""), menuFile);
    EXPECT_EQ(ReadFileBytes(LocalizeDir + "Menu.txt"), "Keep me\n");

    // With no text file there yet, the (empty) file is made.
    const std::string fresh = dir.path() + "/Fresh.AppScreen";
    auto blank = MakeScreen("Fresh");
    EXPECT_EQ(blank->SaveToFile(fresh), fresh);
    EXPECT_EQ(FileType(LocalizeDir + "Fresh.txt"), 1);
}

// The chooser is an outside program: its arguments describe the dialog, its output is the chosen
// path, and a failing exit code means cancelled.
TEST_F(AppScreenTest, SavingWithoutAPathAsksTheFileChooser) {
    const std::string chosen = dir.path() + "/Picked.AppScreen";
    const std::string argsFile = dir.path() + "/args";
    const std::string chooser = dir.path() + "/zenity";
    testsupport::WriteScript(chooser, "printf '%s\\n' \"$@\" > '" + argsFile + "'\necho '" + chosen + "'\n");
    SetFileChooserProgram(chooser);
    auto screen = MakeScreen("Nameless");
    EXPECT_EQ(screen->SaveToFile(""), chosen);
    EXPECT_EQ(screen->FileUrl, chosen);
    EXPECT_EQ(ReadFileBytes(argsFile),
              "--file-selection\n--title=Enter screen file name\n--save\n"
              "--confirm-overwrite\n--file-filter=Screen Files | *.AppScreen\n");
    // The saved name is the screen's own and is not taken from the chosen file name.
    EXPECT_EQ(GetBFString(GetBlockFile(LoadBlockFile(chosen), "Data"), "Name"), "Nameless");

    // Cancelled in the chooser: nothing is written, the screen keeps no path.
    testsupport::WriteScript(chooser, "exit 1\n");
    auto other = MakeScreen("Other");
    // The script has been replaced but the program path is unchanged, so this call runs the
    // cancelling one.
    EXPECT_EQ(other->SaveToFile(""), "");
    EXPECT_EQ(other->FileUrl, "");

    // No chooser can be shown (the tests run offscreen): a warning, and nothing is written.
    SetFileChooserProgram("");
    testsupport::CaptureOutput();
    EXPECT_EQ(other->SaveToFile(""), "");
    EXPECT_NE(testsupport::CapturedOutput().find("WARNING"), std::string::npos);
    // The full listing shows that neither the cancelled save nor the one without a chooser left a
    // file behind.
    EXPECT_EQ(ReadDir(dir.path()),
              (std::vector<std::string>{"Local", "Picked.AppScreen", "args", "screens", "zenity"}));
}

// Covers files with parts missing and screens that have nothing to load.
TEST_F(AppScreenTest, LoadingEdgeCases) {
    WriteFileBytes(LocalizeDir + "Menu.txt", "x\n");
    const std::string oneObject = "Objects{\nGameObject{\nBasic{\nName = \"A\"\n}\n}\n}\n";
    {
        SCOPED_TRACE("no Flags block, no name");
        WriteFileBytes(menuFile, oneObject);
        auto screen = MakeScreen("Given");
        screen->LoadFromFile(menuFile);
        // A file without a name clears the name the screen was given, and the flags read as 0.
        EXPECT_EQ(screen->name, "");
        EXPECT_EQ(screen->isSetupedAtLoading, 0);
        EXPECT_EQ(screen->isFreedByLeave, 0);
        screen->LoadFromFile(menuFile);
        // Loading adds to the objects already there, so reading the same file twice gives A twice.
        EXPECT_EQ(Names(screen->Objects), (std::vector<std::string>{"A", "A"}));
    }
    {
        SCOPED_TRACE("not to be loaded");
        // An earlier load may have left a current screen, which would hide whether this one sets
        // it.
        TAsset::ResetCurrScreen();
        auto screen = MakeScreen("Given");
        screen->isNotToBeLoaded = 1;
        screen->FileUrl = menuFile;
        screen->Load(nullptr, nullptr);
        EXPECT_TRUE(screen->Objects.empty());
        EXPECT_EQ(TAsset::CurrScreen, nullptr);
    }
    {
        SCOPED_TRACE("no file url");
        auto screen = MakeScreen("Given");
        testsupport::CaptureOutput();
        // Without a path, loading through Load does nothing and gives no warning, unlike
        // LoadFromFile with a path that does not exist.
        screen->Load(nullptr, nullptr);
        EXPECT_EQ(testsupport::CapturedOutput(), "");
        EXPECT_TRUE(screen->Objects.empty());
    }
}

// The layers lie 4000000000 apart, more than a 32-bit int can hold, so sorting by their difference
// would overflow and give a wrong order.
TEST_F(AppScreenTest, NumbersBeyondTheIntRangeSaturateAndLayersFarApartSort) {
    WriteFileBytes(LocalizeDir + "Menu.txt", "x\n");
    WriteFileBytes(menuFile,
                   "Flags{\nisSetupedAtLoading = 9e9\nisFreedByLeave = -9e9\n}\nObjects{\n"
                   "GameObject{\nBasic{\nName = \"Top\"\nDrawLayer = 2000000000\nUpdateLayer = -2000000000\n}\n}\n"
                   "GameObject{\nBasic{\nName = \"Bottom\"\nDrawLayer = -2000000000\nUpdateLayer = 2000000000\n}\n}\n"
                   "GameObject{\nBasic{\nName = \"Middle\"\n}\n}\n}\n");
    auto screen = MakeScreen("Menu");
    screen->LoadFromFile(menuFile);
    // Values out of range end at the nearest limit instead of wrapping around.
    EXPECT_EQ(screen->isSetupedAtLoading, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(screen->isFreedByLeave, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Names(screen->DrawLayers), (std::vector<std::string>{"Bottom", "Middle", "Top"}));
    screen->Start();
    // The update layers are given in the opposite order to the draw layers, so mixing up the two
    // would be noticed.
    EXPECT_EQ(Names(screen->UpdateLayers), (std::vector<std::string>{"Top", "Middle", "Bottom"}));
}

// An asset that logs its loading and writes its name when saved.
class LogAsset : public TAsset {
public:
    explicit LogAsset(const std::string& n) { name = n; }
    int Save(const TBlockFilePtr& block) override { return AddStringToBlock(block, "Name", name, 0); }
    // The note appears in the shared log as the name followed by ".LoadAsset", which tells the
    // assets apart.
    int LoadAsset() override { return Note(name, "LoadAsset"); }
};

// Assets join whichever screen was loaded last, even though both screens here read the same file.
// Their order of joining is also the order of loading and saving.
TEST_F(AppScreenTest, AssetsJoinTheScreenLoadedLast) {
    WriteFileBytes(LocalizeDir + "Menu.txt", "x\n");
    WriteFileBytes(menuFile, "Data{\nName = \"Menu\"\n}\n");
    auto first = MakeScreen("First");
    auto last = MakeScreen("Last");
    first->LoadFromFile(menuFile);
    last->LoadFromFile(menuFile);
    // Made later, at run time: they still join the screen whose file was loaded last.
    std::vector<std::shared_ptr<LogAsset>> assets = {
        std::make_shared<LogAsset>("img"), std::make_shared<LogAsset>("Img"), std::make_shared<LogAsset>("tmp")};
    // This asset stays in the list and is saved, but SetupAssets leaves it unloaded.
    assets[1]->doAutoLoad = 0;
    // The second argument marks an asset as not to be saved, which is set for the third one only.
    for (size_t i = 0; i < assets.size(); ++i) TAsset::JoinCurrScreen(assets[i], i == 2 ? 1 : 0);
    EXPECT_TRUE(first->Assets.empty());
    ASSERT_EQ(last->Assets.size(), 3u);
    // Names are compared without regard to case, so IMG is taken by img and Img and gets a number
    // added. A free name comes back unchanged.
    EXPECT_EQ(last->GetNewAssetName("IMG"), "IMG_2");
    EXPECT_EQ(last->GetNewAssetName("other"), "other");

    last->SetupAssets();
    EXPECT_EQ(Log(), (std::vector<std::string>{"img.LoadAsset", "tmp.LoadAsset"}));

    last->SaveToFile("");
    const auto saved = GetBlockFilesList(GetBlockFile(LoadBlockFile(menuFile), "Assets"), "Asset");
    ASSERT_EQ(saved.size(), 2u);  // the one marked not to be saved is left out
    EXPECT_EQ(GetBFString(saved[1], "Name", 0), "Img");

    last->RemoveAssetByInd(0);
    // An index past the end is ignored.
    last->RemoveAssetByInd(7);
    EXPECT_EQ(last->Assets.front(), assets[1]);
    // A screen that goes away leaves no asset pointing at it.
    last.reset();
    EXPECT_EQ(TAsset::CurrScreen, nullptr);
}

// Init replaces the name and path given at creation and enters the object in the Control list for
// its kind; a pop-up must not turn up among the screens.
TEST_F(AppScreenTest, InitRegistersScreensAndPopUpsApart) {
    auto screen = MakeScreen("x");
    screen->Init("Menu", "screens/Menu.AppScreen");
    auto popup = MakePopUp("x");
    popup->Init("Help", "screens/Help.AppPopUp");
    EXPECT_EQ(screen->name, "Menu");
    EXPECT_EQ(screen->FileUrl, "screens/Menu.AppScreen");
    ASSERT_EQ(Control::Screens.size(), 1u);
    EXPECT_EQ(Control::Screens[0], screen);
    ASSERT_EQ(Control::PopUps.size(), 1u);
    EXPECT_EQ(Control::PopUps[0], popup);
}

// The tree is first flattened depth first to A, A1, A2, B, C and then sorted by layer, with equal
// layers keeping that order.
TEST_F(AppScreenTest, LayersAreStableSortsOfTheTree) {
    auto screen = MakeScreen("S");
    auto a = std::make_shared<LogObject>("A");
    a->UpdateLayer = 1;
    // The second argument is the draw layer, so A1 is drawn before its own parent.
    auto a1 = std::make_shared<LogObject>("A1", -1);
    auto a2 = std::make_shared<LogObject>("A2");
    a->AddSubObject(a1);
    a->AddSubObject(a2);
    auto b = std::make_shared<LogObject>("B");
    auto c = std::make_shared<LogObject>("C", -2);
    c->UpdateLayer = -1;
    for (auto& o : {a, b, c}) screen->AddObject(o);
    EXPECT_EQ(Names(screen->DrawLayers), (std::vector<std::string>{"C", "A1", "A", "A2", "B"}));
    EXPECT_TRUE(screen->UpdateLayers.empty());  // only StartObjects builds them
    screen->Start();
    // Update layers are separate from draw layers: C at -1 comes first and A at 1 last, while the
    // three in between keep their tree order.
    EXPECT_EQ(Names(screen->UpdateLayers), (std::vector<std::string>{"C", "A1", "A2", "B", "A"}));

    // A removed object is still drawn until the next rebuild, but no longer updated or found.
    screen->RemoveObject(b.get());
    EXPECT_EQ(b->Screen, nullptr);
    EXPECT_EQ(screen->DrawLayers.size(), 5u);
    Log().clear();
    screen->Updating();
    EXPECT_EQ(Count("B.UpdateObject"), 0);
    // Adding D rebuilds the draw layers, and that is when the removed B drops out of them.
    screen->AddObject(std::make_shared<LogObject>("D", -3));
    EXPECT_EQ(Names(screen->DrawLayers), (std::vector<std::string>{"D", "C", "A1", "A", "A2"}));
}

// The expected logs are put together from the blocks below, so each case shows which parts a lock
// or a disabled screen takes away.
TEST_F(AppScreenTest, UpdatePassOrder) {
    struct Case {
        const char* what;
        int locked;
        int enabled;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> objects = {"S.UpdateAtStart", "o1.UpdateObject", "o2.UpdateObject", "S.UpdateAtEnd",
                                              "S.UpdateObjectType"};
    // The pop-up goes through a full update of its own, placed after the screen's objects and
    // before the screen's OnUpdate.
    const std::vector<std::string> popup = {"P.UpdateAtStart", "P.UpdateAtEnd", "P.UpdateObjectType", "P.OnHideCheck",
                                            "P.OnUpdate",      "P.Update",      "P.Interface"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // With a pop-up shown, the pop-up's Interface runs a second time in place of the screen's. A
    // lock drops the screen's own last steps but not the pop-up's update, and a disabled screen
    // updates nothing, its pop-up included.
    const Case cases[] = {
        {"unlocked", 0, 1, join({objects, popup, {"S.OnUpdate", "S.Update", "P.Interface"}})},
        {"locked", 1, 1, join({objects, popup})},
        {"disabled", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = MakeScreen("S");
        screen->AddObject(std::make_shared<LogObject>("o1"));
        screen->AddObject(std::make_shared<LogObject>("o2"));
        auto p = MakePopUp("P");
        screen->ShowPopUp(p);
        screen->isLocked = c.locked;
        screen->isEnabled = c.enabled;
        // Building the case may log calls too, so the log is emptied just before the pass under
        // test.
        Log().clear();
        screen->Updating();
        EXPECT_EQ(Log(), c.expected);
    }
    // Without a pop-up the screen's own Interface runs.
    auto screen = MakeScreen("S");
    Log().clear();
    screen->Updating();
    EXPECT_EQ(Log().back(), "S.Interface");
}

// The screen comes first and the pop-ups follow in order, so the later one ends up on top. Being
// disabled stops updating but not drawing.
TEST_F(AppScreenTest, DrawingPassOrder) {
    auto [screen, first, second] = ScreenWithTwoPopUps();
    screen->isEnabled = 0;  // drawn all the same
    Log().clear();
    screen->Drawing();
    EXPECT_EQ(Log(), (std::vector<std::string>{"S.Draw", "S.OnDraw", "P1.Draw", "P1.OnDraw", "P2.Draw", "P2.OnDraw"}));
}

// Walks one screen through entering, leaving, being freed and entering again. In the start, enter,
// leave and free steps the objects are called before the screen.
TEST_F(AppScreenTest, LifeCycle) {
    auto screen = MakeScreen("S");
    screen->AddObject(std::make_shared<LogObject>("o"));
    screen->Prepare();
    // The second entry skips the start calls, which run once until the screen is freed.
    screen->Prepare();
    EXPECT_EQ(Log(), (std::vector<std::string>{"o.OnStart", "S.OnStart", "o.OnEnterScreen", "S.OnPrepare",
                                               "o.OnEnterScreen", "S.OnPrepare"}));
    Log().clear();
    screen->Leaving();
    EXPECT_EQ(Log(), (std::vector<std::string>{"o.OnLeaveScreen", "S.OnLeave"}));
    EXPECT_EQ(screen->AllReadyStarted, 1);

    screen->isFreedByLeave = 1;
    Log().clear();
    // With the flag set, leaving runs the usual leave calls first and then frees the screen, which
    // also clears AllReadyStarted.
    screen->Leaving();
    EXPECT_EQ(Log(), (std::vector<std::string>{"o.OnLeaveScreen", "S.OnLeave", "o.OnFree", "S.OnFree"}));
    EXPECT_EQ(screen->AllReadyStarted, 0);
    Log().clear();
    screen->Prepare();  // started again after Free
    EXPECT_EQ(Count("S.OnStart"), 1);

    Log().clear();
    screen->Setup();
    screen->Lock();
    EXPECT_EQ(screen->isLocked, 1);
    screen->UnLock();
    EXPECT_EQ(screen->isLocked, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"S.OnSetup", "S.OnLock", "S.OnUnlock"}));
}

// A screen that loads one picture each time it is entered.
class PictureOnEntry : public LogScreen {
public:
    PictureOnEntry() : LogScreen("S") {}
    std::string path;
    std::vector<bool> loaded;
    std::string refusal;
    // Runs inside Prepare, so the load falls within an entry and counts against the budget. The
    // reason for a refusal is read straight after the load it belongs to.
    int OnPrepare() override {
        loaded.push_back(LoadPixmap(path) != nullptr);
        refusal = ImageRefusal();
        return 0;
    }
};

// What an entry loads counts against the screen's budget on top of what its loading took, and
// each entry starts again from that sum: entries do not add up, and one past the budget is
// refused with the reason.
TEST_F(AppScreenTest, PicturesLoadedOnEntryCountAgainstTheScreensBudgetOnce) {
    const std::string path = dir.path() + "/p.png";
    // A picture of 64 by 64 has 4096 pixels, the number the budgets below are built around.
    auto picture = CreatePixmap(64, 64);
    WriteFileBytes(path, EncodePNG(picture));
    auto screen = std::make_shared<PictureOnEntry>();
    screen->path = path;
    // With 5000 pixels left, one picture fits but two would need 8192. The second entry succeeds
    // only because the first one's pixels are no longer counted.
    screen->PicturePixelsLoaded = kScreenPicturePixels - 5000;
    screen->Prepare();
    screen->Prepare();
    EXPECT_EQ(screen->loaded, (std::vector<bool>{true, true}));
    // The sum taken by the screen's own loading is the base for each entry, so it must come out
    // unchanged.
    EXPECT_EQ(screen->PicturePixelsLoaded, kScreenPicturePixels - 5000);

    // Now only 4000 pixels are left, 96 too few for the same picture.
    screen->PicturePixelsLoaded = kScreenPicturePixels - 4000;
    screen->Prepare();
    EXPECT_FALSE(screen->loaded.back());
    EXPECT_NE(screen->refusal.find("its 4,096 pixels would take the pictures of this screen past their budget"),
              std::string::npos)
        << screen->refusal;
    EXPECT_TRUE(LoadPixmap(path)) << "no budget outside an entry";
}

}  // namespace
