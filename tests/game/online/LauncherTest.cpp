// The launcher: reading "launcher.dat" (its faults, the header count, the icons and banners),
// installing the package, the row's layout and slide arithmetic, the widgets' press rule and the
// screen's own loop on a headless window.
#include "online/Launcher.h"
#include "online/LauncherPackage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/screen/Control.h"
#include "engine/screen/ControlHooks.h"
#include "engine/basics/AppTime.h"
#include "engine/window/Letterbox.h"
#include "engine/system/Paths.h"
#include "game/online/LauncherTestSupport.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/OpenURL.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

namespace {

using launchertest::Header;
using launchertest::Icon;
using launchertest::WriteLocalLauncher;
using launchertest::WritePackage;
using testsupport::TempDir;

// The identity every package in these tests is read under. An icon with this APPID is left out, a
// banner with it counts as the game's own, and it replaces $UTMSOURCE$ in icon addresses. Several
// descriptions and expected addresses below spell the same text out literally, so a change here
// has to be made there too.
const std::string kGame = "quiltora2";

// Writes the description as a package in the "package" subfolder of dir and reads it back from
// disk. Calling it again on the same folder replaces the description, which the header count test
// relies on.
TLauncherDescription Read(const TempDir& dir, const std::string& description) {
    WritePackage(dir.file("package"), description);
    return ReadLauncherDescription(dir.file("package"), kGame);
}

TEST(LauncherDescriptionTest, FaultsTable) {
    // A well-formed banner that is dropped, because it names this game and says SHOWIFBUY 0.
    // Alternatives are looked at only after such a drop, so the faults 16 and 17 cannot be reached
    // without these lines in front. The last case of the table puts them behind the alternative,
    // and its missing x.png then goes unnoticed.
    const std::string banerLines = "<BANER>\nAPPID|quiltora2\nURL|u\nGFX|baner.png\nSHOWIFBUY|0\n";
    struct Case {
        const char* what;
        std::string text;
        std::string fault;  // empty: reads well
        int icons;
    };
    // Fault texts are compared whole, so their spelling here has to match the reader's letter for
    // letter. For ICONVARS and VERSION a plain "0" is accepted as a number, while other texts that
    // come to zero, such as "00" or " 0", are faults. HEADERVARS refuses even the plain "0".
    // ICONVARS|0 therefore passes the header and fails only at the first icon, with error12, as no
    // GFX line was read.
    const Case cases[] = {
        {"a good package", Header(7) + Icon("a") + Icon("b"), "", 2},
        {"CR before LF", "<HEADER>\r\nHEADERVARS|2\r\nVERSION|7\r\n", "", 0},
        {"first line", "<HEADR>\nHEADERVARS|2\nVERSION|1\n", "loader error2", 0},
        {"empty file", "", "loader error2", 0},
        {"count without bar", "<HEADER>\nHEADERVARS\n", "loader error3", 0},
        {"count with two bars", "<HEADER>\nHEADERVARS|2|x\n", "loader error3", 0},
        {"count name", "<HEADER>\nHEADVARS|2\nVERSION|1\n", "loder error4", 0},
        {"count 0", "<HEADER>\nHEADERVARS|0\nVERSION|1\n", "loder error4", 0},
        {"count 00", "<HEADER>\nHEADERVARS|00\nVERSION|1\n", "loder error4", 0},
        {"count not a number", "<HEADER>\nHEADERVARS|x\nVERSION|1\n", "loder error4", 0},
        {"header line without bar", "<HEADER>\nHEADERVARS|3\nVERSION|1\nICONVARS\n", "loader error5", 0},
        {"ICONVARS 00", "<HEADER>\nHEADERVARS|3\nICONVARS|00\nVERSION|1\n", "loader error6", 0},
        {"BANERVARS x", "<HEADER>\nHEADERVARS|3\nBANERVARS|x\nVERSION|1\n", "loader error7", 0},
        {"ALTBANERVARS empty", "<HEADER>\nHEADERVARS|3\nALTBANERVARS|\nVERSION|1\n", "loader error8", 0},
        {"VERSION blank 0", "<HEADER>\nHEADERVARS|2\nVERSION| 0\n", "loader error9", 0},
        {"VERSION 0 is a version", "<HEADER>\nHEADERVARS|2\nVERSION|0\n", "", 0},
        {"count 1 reads no header line", "<HEADER>\nHEADERVARS|1\nVERSION|1\n", "loader error10", 0},
        {"count 4 leaves VERSION as a body line",
         "<HEADER>\nHEADERVARS|4\nICONVARS|3\nBANERVARS|4\nALTBANERVARS|3\nVERSION|5\n", "loader error10", 0},
        {"VERSION -1 counts as missing", "<HEADER>\nHEADERVARS|2\nVERSION|-1\n", "loader error10", 0},
        {"icon line without bar", Header(1) + "<ICON>\nAPPID|a\nURL\nGFX|icon.png\n", "loader error11", 0},
        {"icon cut short", Header(1) + "<ICON>\nAPPID|a\n", "loader error11", 0},
        {"icon without picture", Header(1) + Icon("a", "nothing.png"), "loader error12", 0},
        {"icon picture outside the package", Header(1) + Icon("a", "../package/icon.png/../../outside.png"),
         "loader error12", 0},
        {"ICONVARS 0: a section has no lines", "<HEADER>\nHEADERVARS|3\nICONVARS|0\nVERSION|1\n<ICON>\n",
         "loader error12", 0},
        {"no ICONVARS: icons skipped", "<HEADER>\nHEADERVARS|2\nVERSION|1\n" + Icon("a") + Icon("b"), "", 0},
        {"fault after two icons keeps them", Header(1) + Icon("a") + Icon("b") + Icon("c", "none.png"),
         "loader error12", 2},
        {"banner line without bar", Header(1) + "<BANER>\nAPPID|a\nURL|u\nGFX\nSHOWIFBUY|0\n", "loader error13", 0},
        {"SHOWIFBUY 00", Header(1) + "<BANER>\nAPPID|a\nURL|u\nGFX|baner.png\nSHOWIFBUY|00\n", "loader error14", 0},
        {"banner without picture", Header(1) + "<BANER>\nAPPID|a\nURL|u\nGFX|x.png\nSHOWIFBUY|1\n", "loader error15",
         0},
        {"alternative line without bar", Header(1) + banerLines + "<ALTBANER>\nAPPID|b\nURL\nGFX|baner.png\n",
         "loader error16", 0},
        {"alternative without picture", Header(1) + banerLines + "<ALTBANER>\nAPPID|b\nURL|u\nGFX|x.png\n",
         "loader error17", 0},
        {"alternative before a dropped banner is skipped",
         Header(1) + "<ALTBANER>\nAPPID|b\nURL|u\nGFX|x.png\n" + banerLines, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no description or picture of an earlier case can
        // satisfy a later one.
        TempDir dir;
        const TLauncherDescription d = Read(dir, c.text);
        EXPECT_EQ(d.fault, c.fault);
        EXPECT_EQ(d.corrupted, c.fault.empty() ? 0 : 1);
        // Version 0 is what a faulty package reports whatever its VERSION line said. The good
        // cases carry different versions (7, 0 and 1), so the table leaves those unchecked.
        if (!c.fault.empty()) {
            EXPECT_EQ(d.version, 0);
        }
        // The icon count is checked for faulty packages too: icons read before the fault stay in
        // the result, as in the case with two good icons and a third without its picture.
        EXPECT_EQ(d.icons.size(), static_cast<size_t>(c.icons));
    }
    // Nothing is written into this folder, so launcher.dat does not exist. That is error1,
    // distinct from the empty file in the table, which is read and fails on its first line with
    // error2.
    TempDir empty;
    EXPECT_EQ(ReadLauncherDescription(empty.file("package"), kGame).fault, "loader error1");
}

// HEADERVARS|n announces n - 1 further lines. With 3 the reader takes VERSION and ICONVARS as
// header and leaves BANERVARS|4 to the body, where a line outside any section is passed over
// without a fault.
TEST(LauncherDescriptionTest, HeaderCountIncludesItsOwnLine) {
    TempDir dir;
    // Five: the four lines all read (VERSION last).
    TLauncherDescription d = Read(dir, Header(9) + Icon("a"));
    EXPECT_EQ(d.version, 9);
    EXPECT_EQ(d.icons.size(), 1u);
    // Three, in any order: VERSION first, then ICONVARS; the fourth line is a body line.
    d = Read(dir, "<HEADER>\nHEADERVARS|3\nVERSION|4\nICONVARS|3\nBANERVARS|4\n" + Icon("a"));
    EXPECT_EQ(d.fault, "");
    EXPECT_EQ(d.version, 4);
    EXPECT_EQ(d.icons.size(), 1u);
}

TEST(LauncherDescriptionTest, UtmSourceOnlyInIconAddressesAndTheGamesOwnEntriesLeftOut) {
    TempDir dir;
    // The first icon carries the placeholder twice, to show that each occurrence is replaced, and
    // the banner carries it once, to show that banner addresses stay as written. The game's own
    // icon stands between the two others, so a gap in the numbering would show up in the second
    // one.
    const TLauncherDescription d =
        Read(dir, Header(1) + Icon("a", "icon.png", "https://a/?s=$UTMSOURCE$&t=$UTMSOURCE$") + Icon(kGame) +
                      Icon("b", "icon.png", "https://b/$UTMSOURCE$") +
                      "<BANER>\nAPPID|a\nURL|https://a/?s=$UTMSOURCE$\nGFX|baner.png\nSHOWIFBUY|0\n");
    ASSERT_EQ(d.icons.size(), 2u);
    EXPECT_EQ(d.icons[0]->url, "https://a/?s=quiltora2&t=quiltora2");
    EXPECT_EQ(d.icons[1]->url, "https://b/quiltora2");
    EXPECT_EQ(d.icons[1]->appId, "b");
    // The game's own icon leaves no gap: the next one takes its place.
    EXPECT_EQ(d.icons[0]->nr, 0);
    EXPECT_EQ(d.icons[1]->nr, 1);
    // Icons hang from the centre of their top edge; the banner is centred at (512, 670).
    EXPECT_EQ(ImageHandleX(d.icons[0]->gfx), 40.0f);
    EXPECT_EQ(ImageHandleY(d.icons[0]->gfx), 0.0f);
    ASSERT_TRUE(d.baner);
    EXPECT_EQ(d.baner->url, "https://a/?s=$UTMSOURCE$");
    EXPECT_EQ(d.baner->x, 512.0f);
    EXPECT_EQ(d.baner->y, 670.0f);
}

// A banner for another game is shown as it stands, and one for this game only with SHOWIFBUY 1. A
// dropped banner lets later alternatives in and does not clear a banner taken earlier. Among the
// entries that are accepted, the last one wins.
TEST(LauncherDescriptionTest, ABannerForThisGameGivesWayToTheAlternative) {
    const std::string other = "<BANER>\nAPPID|other\nURL|other\nGFX|baner.png\nSHOWIFBUY|0\n";
    const std::string own0 = "<BANER>\nAPPID|quiltora2\nURL|own\nGFX|baner.png\nSHOWIFBUY|0\n";
    const std::string own1 = "<BANER>\nAPPID|quiltora2\nURL|own\nGFX|baner.png\nSHOWIFBUY|1\n";
    // The line "X|1" fills the place of SHOWIFBUY, so the section still has its four lines.
    // Without it the next section's first line would be read as part of this one, and the case
    // would test something else.
    const std::string ownNoLine = "<BANER>\nAPPID|quiltora2\nURL|own\nGFX|baner.png\nX|1\n";
    const std::string alt = "<ALTBANER>\nAPPID|alt\nURL|alt\nGFX|baner.png\n";
    struct Case {
        const char* what;
        std::string body;
        std::string shown;  // url of the banner shown, "" for none
    };
    // Tracing "own0 + other + alt": own0 is dropped and opens the way for alternatives, other is
    // shown, and alt then replaces it. The banner in between does not close the way again.
    const Case cases[] = {
        {"own with SHOWIFBUY 1 is shown", own1 + alt, "own"},
        {"own with SHOWIFBUY 0 is replaced", own0 + alt, "alt"},
        {"own without SHOWIFBUY is replaced", ownNoLine + alt, "alt"},
        {"no replacement keeps the earlier banner", other + own0, "other"},
        {"no replacement and none earlier", own0, ""},
        {"a later banner replaces the alternative", own0 + alt + other, "other"},
        {"a later alternative replaces a later banner", own0 + other + alt, "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const TLauncherDescription d = Read(dir, Header(1) + c.body);
        EXPECT_EQ(d.fault, "");
        // No banner is turned into an empty address, which is how the table writes "none".
        EXPECT_EQ(d.baner ? d.baner->url : "", c.shown);
    }
}

TEST(LauncherDescriptionTest, APackageOverItsBudgetIsRefusedWholeBeforeItsPicturesAreDecoded) {
    // icon.png is 80 x 100 (8,000 pixels), baner.png 600 x 100 (60,000).
    TLauncherBudget small;
    small.maxIcons = 3;
    small.maxPictureSide = 600;
    small.maxPicturePixels = 60000;
    // Exactly one icon.png and one baner.png: 80 * 100 + 600 * 100 = 8000 + 60000 = 68000. The
    // case at every limit has three icons, but they name the same picture, which counts once.
    small.maxPackagePixels = 68000;
    const std::string banner = "<BANER>\nAPPID|a\nURL|u\nGFX|baner.png\nSHOWIFBUY|1\n";
    struct Case {
        const char* what;
        std::string text;
        std::function<void(TLauncherBudget&)> change;
        std::string fault;  // empty: within the budget
    };
    const auto same = [](TLauncherBudget&) {};
    // In the case of the package too large, icon.png takes 8000 of the 67999 pixels and leaves
    // 59999, one short of the 60000 that baner.png needs. The message has to report that
    // remainder. The game's own icon is left out of the result but still uses up one of the three
    // icons allowed.
    const Case cases[] = {
        {"at every limit", Header(1) + Icon("a") + Icon("b") + Icon("c") + banner, same, ""},
        {"one icon too many", Header(1) + Icon("a") + Icon("b") + Icon("c") + Icon("d"), same,
         "over budget: more than 3 icons"},
        {"the game's own icon counts", Header(1) + Icon("a") + Icon("b") + Icon(kGame) + Icon("d"), same,
         "over budget: more than 3 icons"},
        {"a side too long", Header(1) + banner, [](TLauncherBudget& b) { b.maxPictureSide = 599; },
         "over budget: the picture baner.png is 600 x 100 pixels (at most 599 a side"},
        {"a picture too large", Header(1) + banner, [](TLauncherBudget& b) { b.maxPicturePixels = 59999; },
         "over budget: the picture baner.png is 600 x 100 pixels"},
        {"the package too large", Header(1) + Icon("a") + banner,
         [](TLauncherBudget& b) { b.maxPackagePixels = 67999; },
         "over budget: the picture baner.png is 600 x 100 pixels (at most 600 a side and 60000 in a picture, 67999 in "
         "the package, 59999 of them left)"},
        {"a picture file too large", Header(1) + Icon("a"), [](TLauncherBudget& b) { b.maxPictureFileBytes = 10; },
         "over budget: the picture icon.png is larger than 10 bytes"},
        {"a description too large", Header(1) + Icon("a"), [](TLauncherBudget& b) { b.maxDescriptionBytes = 10; },
         "over budget: launcher.dat is larger than 10 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WritePackage(dir.file("package"), c.text);
        // A copy for each case, so that a limit lowered by one case does not carry over to the
        // next.
        TLauncherBudget budget = small;
        c.change(budget);
        const TLauncherPackageData d = ReadLauncherPackage(dir.file("package"), kGame, budget);
        // Only the start of the message is compared, since some cases leave out its end. In the
        // case within the budget the expected text is empty and matches any fault, so that case
        // rests on the overBudget check below.
        EXPECT_EQ(d.fault.rfind(c.fault, 0), 0u) << d.fault;
        EXPECT_EQ(d.overBudget, !c.fault.empty());
        // This is where going over the budget differs from an ordinary fault: a package with
        // error12 keeps the icons read before it, while this one keeps no icon, banner or picture
        // at all.
        if (!c.fault.empty()) {
            // Refused whole: nothing of it is kept, and it counts as faulty.
            EXPECT_EQ(d.corrupted, 1);
            EXPECT_EQ(d.version, 0);
            EXPECT_TRUE(d.icons.empty());
            EXPECT_FALSE(d.hasBaner);
            EXPECT_TRUE(d.pictures.empty());
        }
    }

    // A picture named again (under any name of the same file) is decoded once and counted once;
    // its uses share the pixels, each with its own handle.
    TempDir dir;
    // "icon.png", "./icon.png" and "ICON.PNG" have to lead to the same file, so names are matched
    // by the file they find and without regard to case. The banner names it a fourth time.
    WritePackage(dir.file("package"), Header(1) + Icon("a") + Icon("b", "./icon.png") + Icon("c", "ICON.PNG") +
                                          "<BANER>\nAPPID|a\nURL|u\nGFX|icon.png\nSHOWIFBUY|1\n");
    TLauncherPackageData data = ReadLauncherPackage(dir.file("package"), kGame, small);
    EXPECT_EQ(data.fault, "");
    EXPECT_EQ(data.pictures.size(), 1u);
    EXPECT_EQ(data.pixels, 8000);
    // The package data is moved from here, so its picture and pixel counts have to be checked
    // before this line.
    const TLauncherDescription d = MakeLauncherDescription(std::move(data));
    ASSERT_EQ(d.icons.size(), 3u);
    ASSERT_TRUE(d.baner);
    EXPECT_EQ(d.icons[0]->gfx->pixmaps[0], d.icons[2]->gfx->pixmaps[0]);
    EXPECT_EQ(d.icons[0]->gfx->textures[0], d.baner->gfx->textures[0]);
    // The shared picture is 100 high. The icons hang from its top edge (0) and the banner from its
    // middle (100 / 2 = 50), so a handle kept with the shared pixels would put one of them in the
    // wrong place.
    EXPECT_EQ(ImageHandleY(d.icons[0]->gfx), 0.0f);
    EXPECT_EQ(ImageHandleY(d.baner->gfx), 50.0f);
}

// A launcher on a temporary per-user folder, reading the repository's screen pictures.
class LauncherTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string savedDir;

    void SetUp() override {
        savedDir = bDir;
        bDir = testsupport::SourceDir() + "/data/";
        ResetInput();
        ResetAspect();
        // One whole step per frame. The distances and frame counts expected below, such as 50
        // pixels a frame for a slide and 0.05 for the glow, hold only with this value.
        delta = 1.0f;
    }
    void TearDown() override {
        // The launcher is global and would otherwise live on into the next test. It is released
        // while its temporary folder is still there, as the fixture's members are destroyed only
        // after TearDown.
        Launcher = nullptr;
        bDir = savedDir;
        ResetInput();
        delta = 0.0f;
    }
    std::string Package() const { return dir.file("user/launcher/package"); }
    // CreateLauncher on the per-user folder; returns what it printed.
    std::string Create() {
        // The capture starts first because CreateLauncher itself prints. FinishLoading has to come
        // before the text is taken: the package is loaded on the worker, and its path and faults
        // would otherwise be missing from the result.
        testsupport::CaptureOutput();
        CreateLauncher(kGame, "http://updates.quiltora.invalid/launcher/launcher.php", dir.file("user"));
        Launcher->FinishLoading();
        return testsupport::CapturedOutput();
    }
    // A package of n icons named a0, a1, ...
    void Icons(int n) {
        std::string text = Header(3);
        for (int i = 0; i < n; ++i) text += Icon(std::string("a").append(std::to_string(i)));
        WritePackage(Package(), text);
    }
};

TEST_F(LauncherTest, ThePackageIsInstalledOnceAndTheRowCentredOnFewIcons) {
    const std::string out = Create();
    // The "Preferences" line is expected here, where the per-user folder holds nothing yet. The
    // tests that write a package there first expect the same output without it.
    EXPECT_EQ(out, "Preferences: " + dir.file("user") + "\nLOADER: " + Package() + "/launcher.dat\n");
    // The shipped package: three sister games, so the row's centre moves to 662.
    EXPECT_EQ(Launcher->version, 1);
    EXPECT_EQ(Launcher->corrupted, 0);
    EXPECT_EQ(Launcher->screenImagesLoaded, 1);
    ASSERT_EQ(Launcher->icons.size(), 3u);
    // Five places of 100 pixels with gaps of 50 make a row 700 wide. Two missing icons move its
    // centre by 2 * 100 / 2 + 2 * 50 / 2 = 150, from 512 to 662, and its left edge is then 662 -
    // 350 = 312.
    EXPECT_EQ(Launcher->iconsX, 662);
    EXPECT_EQ(Launcher->RowLeft(), 312);
    ASSERT_TRUE(Launcher->baner);
    EXPECT_EQ(FileType(Package() + "/launcher.dat"), 1);
    EXPECT_EQ(FileType(Package() + ".new"), 0);
    // The arrows stand beside the five-icon row: right edge at 132, left edge at 892.
    EXPECT_EQ(Launcher->bLeft->x + static_cast<float>(ImageWidth(Launcher->bLeft->gfx) / 2), 132.0f);
    EXPECT_EQ(Launcher->bRight->x - static_cast<float>(ImageWidth(Launcher->bRight->gfx) / 2), 892.0f);
    EXPECT_EQ(Launcher->bLeft->y, 140.0f);

    // An installed package is never overwritten by the data folder's.
    for (int c : {1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(c);
        Icons(c);
        Create();
        EXPECT_EQ(Launcher->version, 3);
        // One icon gives 512 + 200 + 100 = 812 and four give 512 + 50 + 25 = 587. From five icons
        // on the row is full and stays centred on 512, with the rest reached by sliding.
        EXPECT_EQ(Launcher->iconsX, c <= 4 ? 512 + ((5 - c) * 100) / 2 + ((5 - c) * 50) / 2 : 512);
    }
}

TEST_F(LauncherTest, AFaultyPackageIsKeptOutOfSightWithVersionZero) {
    WritePackage(Package(), Header(3) + Icon("a") + Icon("b") + Icon("c", "gone.png"));
    const std::string out = Create();
    EXPECT_EQ(out, "LOADER: " + Package() + "/launcher.dat\nloader error12\n");
    EXPECT_EQ(Launcher->corrupted, 1);
    EXPECT_EQ(Launcher->version, 0);
    EXPECT_EQ(Launcher->loading, 0);
    // The icons before the fault are kept in memory but the row is not laid out for them: two
    // icons of a good package would move its centre to 737, and here it stays at 512.
    EXPECT_EQ(Launcher->icons.size(), 2u);
    EXPECT_EQ(Launcher->iconsX, 512);
    EXPECT_EQ(RunLauncherScreen(0), "MAIN-MENU");  // no screen, no window needed

    // An existing but empty package folder is not refilled.
    DeleteDir(Package());
    // The folder's existence alone counts as installed, whatever is in it. The shipped package is
    // therefore not copied in again, and the missing description is reported as error1 instead.
    CreateDir(Package());
    EXPECT_EQ(Create(), "LOADER: " + Package() + "/launcher.dat\nloader error1\n");
    EXPECT_EQ(Launcher->corrupted, 1);
}

TEST_F(LauncherTest, WhatAnInterruptedInstallLeftIsRemovedAtTheNextStart) {
    // The program ended between the two renames of an install: the package stepped aside, the
    // new one not yet in its place, the archive still there. The stepped-aside package is whole
    // and is put back; the rest goes.
    WritePackage(Package() + ".old", Header(4) + Icon("a"));
    WritePackage(Package() + ".new", Header(5) + Icon("b"));
    testsupport::WriteFileBytes(Package() + ".zip", "PK");
    Create();
    EXPECT_EQ(Launcher->version, 4);
    EXPECT_EQ(testsupport::ReadFileBytes(Package() + "/launcher.dat"), Header(4) + Icon("a"));
    for (const char* leftover : {".old", ".new", ".zip"}) EXPECT_EQ(FileType(Package() + leftover), 0) << leftover;

    // Ended while unpacking or downloading: the installed package stays, the rest goes.
    WritePackage(Package() + ".new", Header(5) + Icon("b"));
    // This part needs the version 4 package put back above. The .old folder is empty here, so
    // moving it into place although a package is installed would lose version 4.
    CreateDir(Package() + ".old");
    testsupport::WriteFileBytes(Package() + ".zip", "PK");
    Create();
    EXPECT_EQ(Launcher->version, 4);
    for (const char* leftover : {".old", ".new", ".zip"}) EXPECT_EQ(FileType(Package() + leftover), 0) << leftover;
}

TEST_F(LauncherTest, AnInstalledPackageOverItsBudgetIsKeptOutOfSight) {
    // Put there by an older game: four icons naming one 8192 x 8192 picture.
    std::string text = Header(3);
    for (int i = 0; i < 4; ++i) text += Icon(std::string("g").append(std::to_string(i)), "big.png");
    WritePackage(Package(), text);
    testsupport::WriteFileBytes(Package() + "/big.png", launchertest::HugePngBytes(8192, 8192));
    const std::string out = Create();
    // Searched for rather than compared whole, since the loader's own line comes before it and the
    // limits follow it.
    EXPECT_NE(out.find("over budget: the picture big.png is 8192 x 8192 pixels"), std::string::npos) << out;
    EXPECT_EQ(Launcher->corrupted, 1);
    EXPECT_EQ(Launcher->version, 0);  // the next check replaces it
    EXPECT_TRUE(Launcher->icons.empty());
}

TEST_F(LauncherTest, TheShippedPackageIsCopiedWithoutFollowingLinksAndOffTheFrameLoop) {
    TempDir data;
    // A copy of the shipped data, so that the links and the filler file below are never put into
    // the source folder.
    ASSERT_TRUE(CopyDir(testsupport::SourceDir() + "/data/launcher", data.file("launcher")));
    const std::string shipped = data.file("launcher/package");
    // Links out of the package: a folder of thousands of files and one file.
    ASSERT_EQ(::symlink("/usr/include", (shipped + "/include").c_str()), 0);
    ASSERT_EQ(::symlink("/etc/hostname", (shipped + "/host.png").c_str()), 0);
    bDir = data.path() + "/";
    std::vector<std::string> logged;
    // The hook holds a reference to a local vector, so it has to be cleared again before this test
    // returns. No ASSERT, which would return early, may stand between setting and clearing it.
    LauncherLogHook = [&logged](const std::string& line) { logged.push_back(line); };
    testsupport::CaptureOutput();
    CreateLauncher(kGame, "http://updates.quiltora.invalid/launcher/launcher.php", dir.file("user"));
    // Created and set up with the copy still to come or under way on the worker.
    const bool copiedOnTheWorker = FileType(Package() + "/launcher.dat") == 0 || LauncherWorkPending();
    Launcher->FinishLoading();
    testsupport::CapturedOutput();
    LauncherLogHook = nullptr;
    // Taken before FinishLoading waited for the worker: either launcher.dat was not in place yet
    // or work was still pending. A copy made inside CreateLauncher itself would satisfy neither.
    EXPECT_TRUE(copiedOnTheWorker);
    EXPECT_EQ(Launcher->version, 1);
    EXPECT_EQ(Launcher->icons.size(), 3u);
    EXPECT_EQ(FileType(Package() + "/include"), 0);
    EXPECT_EQ(FileType(Package() + "/host.png"), 0);
    // The two links are the only entries that do not arrive. Each is reported in a line of its
    // own, and host.png is expected to be met before include.
    EXPECT_EQ(ReadDir(Package()).size(), ReadDir(shipped).size() - 2);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "Launcher package: " + shipped + "/host.png is a link or not a file; it is not copied");

    // A package over the copy's budget is not installed, and said so.
    DeleteDir(Package());
    // The filler alone uses up every byte the copy may have, so the package's other files take it
    // over the limit.
    testsupport::WriteFileBytes(shipped + "/filler.bin", std::string(TLauncherBudget{}.maxUnpackedBytes, 'x'));
    LauncherLogHook = [&logged](const std::string& line) { logged.push_back(line); };
    logged.clear();
    Create();
    LauncherLogHook = nullptr;
    // Not even an empty folder may stay behind, because the next start would take it for an
    // installed package and not try the copy again.
    EXPECT_EQ(FileType(Package()), 0);
    EXPECT_EQ(FileType(Package() + ".new"), 0);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "Launcher package: not installed, its files come to more than the bytes a copy may have");
}

TEST_F(LauncherTest, ALocalPackageIsShownButTheRequestComparesThePerUserOne) {
    TempDir data;
    ASSERT_TRUE(WriteLocalLauncher(data, Header(3) + Icon("a")));
    bDir = data.path() + "/";

    WritePackage(Package(), Header(7) + Icon("a") + Icon("b"));
    const std::string out = Create();
    EXPECT_EQ(out, "Local launcher\nLOADER: " + data.path() + "/launcher/package/launcher.dat\n");
    EXPECT_EQ(Launcher->version, 3);
    EXPECT_EQ(Launcher->icons.size(), 1u);
    EXPECT_EQ(Launcher->InstalledVersion(), 7);
    DeleteDir(Package());
    CreateDir(Package());
    // The per-user package is read afresh on each call: the same launcher answered 7 a moment ago
    // and now finds a folder without a description, which counts as 0.
    EXPECT_EQ(Launcher->InstalledVersion(), 0);
}

TEST_F(LauncherTest, TheMarkerIsTheExactNameLauncher) {
    TempDir data;
    CreateDir(data.file("launcher"));
    EXPECT_EQ(LauncherMarkerKind(data.path()), 0);
    // Three names differing only in case stand side by side in this folder, so the test needs a
    // file system that tells them apart.
    testsupport::WriteFileBytes(data.file("LAUNCHER"), "");
    EXPECT_EQ(LauncherMarkerKind(data.path()), 0);
    testsupport::WriteFileBytes(data.file("Launcher"), "");
    EXPECT_EQ(LauncherMarkerKind(data.path()), 1);
    // The shipped data switches the launcher off and names a server that never resolves.
    EXPECT_EQ(LauncherMarkerKind(testsupport::SourceDir() + "/data"), 0);
    EXPECT_EQ(LauncherServer(), "http://updates.quiltora.invalid");
    EXPECT_EQ(LauncherPackageUrl(0), "http://updates.quiltora.invalid/launcher_velkarowww/launcher.php");
    EXPECT_EQ(LauncherPackageUrl(1), "http://updates.quiltora.invalid/launcher/launcher.php");
}

TEST_F(LauncherTest, SlidesMoveByPagesOf750AndStopAtTheLastIcon) {
    struct Case {
        int icons;
        std::vector<float> rights;  // dTx after each slide right
    };
    // A page is five icons of 150. With 12 icons the furthest slide is 12 * 150 - 750 = 1050: the
    // first slide goes to 750, the second would reach 1500 and is held at 1050, and the third
    // stays there.
    const Case cases[] = {
        {5, {0, 0}},      // five fit: no slide
        {6, {150, 150}},  // one page would pass the last icon: held at 6 * 150 - 750
        {7, {300, 300}}, {12, {750, 1050, 1050}}, {16, {750, 1500, 1650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons);
        Icons(c.icons);
        Create();
        Launcher->Prepare();
        float last = 0;
        for (float expected : c.rights) {
            Launcher->SlideRight();
            EXPECT_EQ(Launcher->dTx, expected);
            // 50 pixels a frame until it rests; no new slide is taken meanwhile.
            int frames = 0;
            // The limit of 100 frames ends the loop if the row never arrives, and the frame count
            // check below then fails.
            while (Launcher->tx != Launcher->dTx && frames < 100) {
                Launcher->Update();
                ++frames;
                // Asked again because Update may just have brought the row to rest. A slide
                // requested then would be taken and move the target a page further on.
                if (Launcher->tx != Launcher->dTx) {
                    Launcher->SlideRight();
                    EXPECT_EQ(Launcher->dTx, expected);
                }
            }
            // The distance divided by 50 and rounded up: 750 gives 799 / 50 = 15 frames, 300 gives
            // 349 / 50 = 6, and a slide that goes nowhere gives 49 / 50 = 0.
            EXPECT_EQ(frames, static_cast<int>(expected - last + 49) / 50);
            last = expected;
        }
        // Icon n's centre: 212 + 150 n at rest, less the slide.
        Launcher->UpdateIconPosition(*Launcher->icons[0]);
        EXPECT_EQ(Launcher->icons[0]->x, 212.0f - Launcher->tx);
        Launcher->UpdateIconPosition(*Launcher->icons[c.icons - 1]);
        // At the furthest slide the last icon stands in the fifth place: for 7 icons, 212 + 900 -
        // 300 = 812, which is also 212 + 4 * 150.
        EXPECT_EQ(Launcher->icons[c.icons - 1]->x, 212.0f + 150.0f * static_cast<float>(c.icons - 1) - Launcher->tx);
        Launcher->SlideLeft();
        // A slide left goes back one page and stops at 0: 16 icons return from 1650 to 900, and 7
        // icons from 300 to 0.
        EXPECT_EQ(Launcher->dTx, c.icons > 5 ? std::max(0.0f, last - 750.0f) : 0.0f);
    }
    // The visible stretch is the 700 pixels of the full row around 512, from 162 to 862, with both
    // ends included.
    EXPECT_EQ(Launcher->XInViewPort(162.0f), 1);
    EXPECT_EQ(Launcher->XInViewPort(862.0f), 1);
    EXPECT_EQ(Launcher->XInViewPort(161.5f), 0);
    EXPECT_EQ(Launcher->XInViewPort(862.5f), 0);
}

TEST_F(LauncherTest, AnIconOpensItsPageOncePerPressEvenWhenThePressBeganElsewhere) {
    std::vector<std::string> opened;
    // Replaces the real opener, so no browser is started, and records the addresses. It refers to
    // a local vector, which is why the last line of the test puts another opener in its place.
    SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    WritePackage(Package(), Header(3) + Icon("a", "icon.png", "https://a.example/") +
                                Icon("b", "icon.png", "https://b.example/") +
                                Icon("c", "icon.png", "file:///etc/passwd"));
    Create();
    Launcher->Prepare();
    // Icons at 362, 512 and 662 (row centred on 662), hanging from y 90, 80 x 100.
    MoveAspectMouse(100, 300);
    InjectMouseButton(1, true);
    Launcher->Update();
    EXPECT_TRUE(opened.empty());
    // The button is still down from the press on the empty spot. Moving onto the second icon opens
    // its page in the first Update, and the second Update must not open it again while the same
    // press lasts.
    MoveAspectMouse(512, 150);
    Launcher->Update();
    Launcher->Update();
    EXPECT_EQ(opened, std::vector<std::string>{"https://b.example/"});
    InjectMouseButton(1, false);
    Launcher->Update();
    // The glow rises 0.05 a frame to 0.3 while hovered.
    for (int i = 0; i < 10; ++i) Launcher->Update();
    // Six frames of 0.05 are enough to reach 0.3, so after ten the glow has to have stopped there.
    EXPECT_EQ(Launcher->icons[1]->per, 0.3f);
    EXPECT_EQ(Launcher->icons[0]->per, 0.0f);
    // An address of another scheme is never handed to the system.
    MoveAspectMouse(662, 100);
    InjectMouseButton(1, true);
    Launcher->Update();
    EXPECT_EQ(opened.size(), 1u);
    // Play starts the fade to black.
    InjectMouseButton(1, false);
    // A frame with the button up, so that the next one on Play counts as a new press.
    Launcher->Update();
    MoveAspectMouse(512, 500);
    InjectMouseButton(1, true);
    Launcher->Update();
    EXPECT_EQ(Launcher->dFade, 1.0f);
    SetURLOpener([](const std::string&) { return false; });
}

// The screen's own loop on a headless window: fade in, Play, fade out.
class LauncherScreenTest : public LauncherTest {
protected:
    std::vector<float> fades;  // the cover at the start of each frame

    void SetUp() override {
        LauncherTest::SetUp();
        Control::Reset();
        ResetAppTime();
        // Frames follow a fixed clock here, so the frame counts below do not depend on the speed
        // of the machine.
        SetFixedClock(true);
        // If the window does not open, this fatal failure in SetUp keeps the test body from
        // running; TearDown still runs.
        ASSERT_TRUE(Graphics(1024, 768, 0, 60, 0));
        SetAspectResolution(1024, 768, 3);
        AppExitFunction = [] {};
    }
    void TearDown() override {
        Control::Reset();
        SetFixedClock(false);
        ResetAppTime();
        LauncherTest::TearDown();
    }
};

TEST_F(LauncherScreenTest, FadesInRunsUntilPlayAndFadesOut) {
    Create();
    ControlHooks::Harness = std::make_shared<TFrameHarness>(TFrameHarness{.frameStart = [this](int32_t frame) {
        fades.push_back(Launcher->fade);
        if (frame == 30) {
            MoveAspectMouse(512, 500);
            InjectMouseButton(1, true);
        }
        // The button is held through frames 30 and 31 and released at the start of 32, so the
        // press spans more than one frame of the loop.
        if (frame == 32) InjectMouseButton(1, false);
    }});
    EXPECT_EQ(RunLauncherScreen(0), "MAIN-MENU");
    // Play taken in frame 30; the cover is black again 20 frames later and the loop ends.
    ASSERT_EQ(fades.size(), 51u);
    EXPECT_EQ(fades[0], 1.0f);
    EXPECT_EQ(fades[21], 0.0f);  // 20 frames of fade-in
    // The press in frame 30 only sets the target of the fade. The cover begins to move in frame 31
    // and needs 1 / 0.05 = 20 frames, 31 to 50, which makes 51 frames counted from 0.
    EXPECT_EQ(fades[31], 0.0f);
    EXPECT_EQ(Launcher->fade, 1.0f);
    EXPECT_EQ(Control::FrameCount, 51);
}

TEST_F(LauncherScreenTest, ACloseRequestEndsTheScreenAndNoLauncherTxtSkipsIt) {
    Create();
    ControlHooks::Harness = std::make_shared<TFrameHarness>(TFrameHarness{.frameStart = [](int32_t frame) {
        if (frame == 5) InjectQuit();
    }});
    RunLauncherScreen(0);
    EXPECT_TRUE(Control::isEnded);
    // The request comes at the start of frame 5 and that frame is still completed, so frames 0 to
    // 5 are counted.
    EXPECT_EQ(Control::FrameCount, 6);

    Control::Reset();
    ResetInput();
    AppExitFunction = [] {};
    TempDir data;
    // The shipped launcher folder is linked in unchanged, so noLauncher.txt is what sets this data
    // folder apart.
    ASSERT_EQ(symlink((testsupport::SourceDir() + "/data/launcher").c_str(), data.file("launcher").c_str()), 0);
    testsupport::WriteFileBytes(data.file("noLauncher.txt"), "");
    bDir = data.path() + "/";
    Create();
    // A faulty package would skip the screen as well. Checking that this one reads well leaves
    // noLauncher.txt as the reason why no frame runs.
    EXPECT_EQ(Launcher->corrupted, 0);
    RunLauncherScreen(0);
    EXPECT_EQ(Control::FrameCount, 0);
}

}  // namespace
