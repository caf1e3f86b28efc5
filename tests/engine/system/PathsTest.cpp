/*
 * Checks how paths turn into placeholders and back, and how the language, the data folder and the
 * per-user folders are chosen. Much of this works through global variables such as bDir,
 * AppRealPath and LocalizeDir, so a test sets the ones it needs before the call and often reads
 * the result from them afterwards. Options have to go in through SetAppPathOptions first, as
 * GetAppDir, AppUserRoot and AppInitDataFolder then answer by them. Tests that need real files
 * build them in a temporary folder of their own.
 */
#include "engine/system/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "platform/Files.h"
#include "support/EachGives.h"
#include "support/FreshPathsTest.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

using Paths = testsupport::FreshPathsTest;

}  // namespace

// Placeholders are replaced by plain text with no separator added, which is why both folders set
// here end in a slash. With bDir at /d/, the three in a row give /d/, then App/, then Data/, and
// so /d/App/Data/Mouse.dat. A placeholder is also replaced in the middle of a text, as the pair
// joined by a bar shows.
TEST_F(Paths, ConvertAppPathExpandsBothPlaceholderForms) {
    bDir = "/d/";
    LocalizeDir = "/d/Local/de/";
    const testsupport::InOutCases<const char*, const char*> cases = {
        {"#BDIR#img/a.png", "/d/img/a.png"},
        {"[BDIR]img/a.png", "/d/img/a.png"},
        {"#LOCAL#credits.txt", "/d/Local/de/credits.txt"},
        {"[LOCAL]credits.txt", "/d/Local/de/credits.txt"},
        {"#BDIR##APPDIR##APPDATA#Mouse.dat", "/d/App/Data/Mouse.dat"},
        {"[BDIR][APPDIR][APPDATA]Fonts.dat", "/d/App/Data/Fonts.dat"},
        {"#BDIR#a|#BDIR#b", "/d/a|/d/b"},
        {"#bdir#a.png", "#bdir#a.png"},  // matching is case-sensitive
        {"[Bdir]a.png", "[Bdir]a.png"},
        {"plain/path.png", "plain/path.png"},
        {"", ""},
    };
    testsupport::ExpectEachGives(ConvertAppPath, cases);
}

TEST_F(Paths, SavedUrlsTurnBackIntoPlaceholders) {
    // The relative GameData/ prefix is recognised before AppRealPath is given a value; an absolute
    // path is matched against AppRealPath.
    EXPECT_EQ(CheckIfUrlIsInsideApp("GameData/img/a.png"), "#BDIR#img/a.png");
    AppRealPath = "/opt/quiltora/data/";
    EXPECT_EQ(CheckIfUrlIsInsideApp("/opt/quiltora/data/img/a.png"), "#BDIR#img/a.png");
    EXPECT_EQ(CheckIfUrlIsInsideApp("/elsewhere/a.png"), "/elsewhere/a.png");
    // Saving strips AppRealPath while loading puts bDir in front, so a path survives the round
    // trip only when the two agree.
    bDir = AppRealPath;
    EXPECT_EQ(ConvertAppPath(CheckIfUrlIsInsideApp("/opt/quiltora/data/x/y.png")), "/opt/quiltora/data/x/y.png");
}

// The language becomes a folder name below Local/, so blanks, the line end and a byte order mark
// have to be stripped from it, and a text that climbs out with .. is refused. Each refusal falls
// back to en and prints an ERROR line.
TEST_F(Paths, LanguageComesFromLocalizeTxt) {
    struct Case {
        std::optional<std::string> content;  // none: no file
        const char* lang;
        bool reported;
    } cases[] = {
        {std::nullopt, "en", true},  // the file is missing
        {std::string(" de \r\n"), "de", false},
        {std::string("\xEF\xBB\xBF"
                     "fr\n"),
         "fr", false},
        {std::string(" \n "), "en", true},       // nothing usable
        {std::string("../../etc"), "en", true},  // would leave the language folders
        {std::string(".."), "en", true},
    };
    for (const auto& c : cases) {
        // The reset has to come before bDir is set, so that a case starts without the language and
        // folders of the one before.
        ResetAppPaths();
        TempDir dir;
        bDir = dir.path() + "/";
        CreateDir(dir.file("App/Data"));
        if (c.content) WriteFileBytes(dir.file("App/Data/Localize.txt"), *c.content);
        testsupport::CaptureOutput();
        AppInitLangDir();
        std::string out = testsupport::CapturedOutput();
        EXPECT_EQ(LangMod, c.lang) << c.content.value_or("<none>");
        EXPECT_EQ(LocalizeDir, bDir + "Local/" + c.lang + "/");
        EXPECT_EQ(out.find("ERROR") != std::string::npos, c.reported) << out;
    }
}

// The candidates are created from the weakest to the strongest, so each new one has to win over
// those already on disk. Making them in another order would no longer prove the ranking.
TEST_F(Paths, DataFolderChoice) {
    TempDir t;
    const std::string work = t.file("work"), exe = t.file("inst/bin");
    CreateDir(work);
    CreateDir(exe);
    const std::string given = t.file("given");
    CreateDir(given);

    // Nothing beside the executable: an error line, and the first candidate.
    testsupport::CaptureOutput();
    EXPECT_EQ(ChooseAppDataDir("", work, exe), exe + "/data/");
    EXPECT_NE(testsupport::CapturedOutput().find("ERROR"), std::string::npos);

    CreateDir(t.file("inst/data"));
    EXPECT_EQ(ChooseAppDataDir("", work, exe), t.file("inst/data/"));  // ../data from the executable
    CreateDir(exe + "/data");
    EXPECT_EQ(ChooseAppDataDir("", work, exe), exe + "/data/");  // data/ beside it comes first
    // An installed game (bin/ and share/ below one prefix) finds its own data before both.
    ASSERT_TRUE(CreateDir(exe + "/" + AppInstalledData, true));
    // AppInstalledData is relative to the executable's folder, so the path is resolved first: from
    // inst/bin it leads to a folder below inst/share.
    const std::string installed = RealPath(exe + "/" + AppInstalledData) + "/";
    EXPECT_EQ(installed, t.file("inst/share/quiltora/data/"));
    EXPECT_EQ(ChooseAppDataDir("", work, exe), installed);
    WriteFileBytes(work + "/IgnoreMacInsideFolder.txt", "");
    EXPECT_EQ(ChooseAppDataDir("", work, exe), work + "/GameData/");  // the marker beats them all
    EXPECT_EQ(ChooseAppDataDir(given, work, exe), given + "/");       // --data beats everything
    // The folder sub was never made, so the step through it and back must fold away without it
    // existing, and the doubled slash at the end becomes one.
    EXPECT_EQ(ChooseAppDataDir(given + "/sub/..//", work, exe), given + "/");
}

TEST_F(Paths, MarkerInWorkingFolderGivesRelativeGameData) {
    TempDir t;
    std::string old = CurrentDir();
    // The working folder belongs to the whole process. The results are therefore copied into
    // locals and the old folder restored before anything is compared, so a failed expectation
    // can't leave later tests in the temporary folder.
    ASSERT_EQ(chdir(t.path().c_str()), 0);
    WriteFileBytes(t.file("IgnoreMacInsideFolder.txt"), "");
    std::string dir = GetAppDir();
    std::string real = AppRealPath;
    ASSERT_EQ(chdir(old.c_str()), 0);
    EXPECT_EQ(dir, "GameData/");
    EXPECT_EQ(real, "");
}

TEST_F(Paths, GivenDataFolderIsAbsoluteAndMapsBack) {
    TempDir t;
    SetAppPathOptions({t.path(), ""});
    // GetAppDir returns the folder and sets AppRealPath on the way, but storing the result in bDir
    // is left to the caller.
    bDir = GetAppDir();
    EXPECT_EQ(bDir, t.path() + "/");
    EXPECT_EQ(AppRealPath, bDir);
    EXPECT_EQ(CheckIfUrlIsInsideApp(bDir + "img/a.png"), "#BDIR#img/a.png");
}

// The folders' options, each read where it stands: its folder taken, or one line saying that it
// needs one; any other argument is left alone.
TEST_F(Paths, FolderOptionsTakeTheirFolderOrSayTheyNeedOne) {
    // The index stays on the last argument used, so a caller's loop can simply step on. A
    // following word that starts with two dashes is not taken as the folder: for --user-dir --help
    // the index stays 0 and --help can still be read as an option. A single dash is accepted, and
    // an empty folder is used up but reported.
    struct Case {
        std::vector<std::string> args;  // args[0] is read
        bool taken;
        size_t next;  // the index of the last argument taken
        const char *data, *user, *error;
    } cases[] = {
        {{"--data", "/d", "--fixed-delta"}, true, 1, "/d", "", ""},
        {{"--user-dir", "u v"}, true, 1, "", "u v", ""},
        {{"--data=/d"}, true, 0, "/d", "", ""},
        {{"--user-dir=-x"}, true, 0, "", "-x", ""},
        {{"--data", "-x"}, true, 1, "-x", "", ""},
        {{"--data"}, true, 0, "", "", "Option --data needs a value: a folder (DIR)"},
        {{"--data", ""}, true, 1, "", "", "Option --data needs a value: a folder (DIR)"},
        {{"--data="}, true, 0, "", "", "Option --data needs a value: a folder (DIR)"},
        {{"--user-dir", "--help"}, true, 0, "", "", "Option --user-dir needs a value: a folder (DIR)"},
        {{"--database", "x"}, false, 0, "", "", ""},
        {{"--frames", "--data"}, false, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        AppPathOptions o;
        std::string error;
        size_t i = 0;
        EXPECT_EQ(TakeAppPathOption(c.args, i, o, error), c.taken);
        EXPECT_EQ(i, c.next);
        EXPECT_EQ(o.dataDir, c.data);
        EXPECT_EQ(o.userDir, c.user);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Paths, PerUserFoldersAreCreatedWithTheirParents) {
    TempDir t;
    // Neither a nor b exists yet, and the trailing slash must not show up doubled in the folders
    // built from it.
    SetAppPathOptions({"", t.file("a/b/")});
    SetAppRootFolderName("Velkaro");
    SetAppDataFolderName("Quiltora-2");
    for (int start = 0; start < 2; ++start) {  // a second start finds everything in place
        EXPECT_TRUE(AppInitDataFolder());
        EXPECT_EQ(AppDataRootFolder, t.file("a/b/.Velkaro"));
        EXPECT_EQ(AppDataFolder, t.file("a/b/.Velkaro/Quiltora-2"));
        EXPECT_EQ(FileType(AppDataFolder + "/Data"), 2);
        EXPECT_EQ(FileType(AppDataFolder + "/Profiles"), 2);
    }
}

TEST_F(Paths, FolderThatCannotBeMadeIsReported) {
    TempDir t;
    WriteFileBytes(t.file("file"), "x");
    // A plain file stands where the parent folder should be, so creation fails whatever rights the
    // tests run with. The exact comparison below also demands a single line: nothing more is
    // reported for the folders further down.
    SetAppPathOptions({"", t.file("file")});
    SetAppRootFolderName("Velkaro");
    SetAppDataFolderName("Quiltora-2");
    testsupport::CaptureOutput();
    EXPECT_FALSE(AppInitDataFolder());
    std::string out = testsupport::CapturedOutput();
    EXPECT_EQ(out,
              "ERROR ( File: Paths  Code: MakeFolder ) Couldn't create folder '" + t.file("file") + "/.Velkaro'!\n");
}

TEST_F(Paths, PerUserRootFollowsXdgDataHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(AppUserRoot(), "/xdg/data");
        SetAppPathOptions({"", "/given"});
        EXPECT_EQ(AppUserRoot(), "/given");
        // Clears the given folder again, as it would otherwise outrank the environment in the loop
        // below.
        SetAppPathOptions({});
    }
    // Unset, empty and relative values all count as not given, and the root then comes from HOME.
    // The cast gives the list's elements one common type.
    for (const char* ignored : {(const char*)nullptr, "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(AppUserRoot(), "/home/player/.local/share");
    }
}

TEST_F(Paths, VersionNumberIsRaised) {
    // The quotes are part of the text passed in and must come back around the raised number.
    EXPECT_EQ(AddVersionNumber("\"41\""), "\"42\"");
    TempDir t;
    SetAppVersionUrl(t.path() + "/");
    CreateDir(t.file("engine/System"));
    WriteFileBytes(t.file("engine/system/Version.h"), "// v\nConst AppVersion:String = \"7\"\nx\n");
    AppInitVersion();
    EXPECT_EQ(testsupport::ReadFileBytes(t.file("engine/system/Version.h")),
              "// v\nConst AppVersion:String = \"8\"\nx\n");
}
