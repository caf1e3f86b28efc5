// Assets: sharing by url within the screen loaded last, image loading and drawing by mode in a
// real headless frame, the placeholders of missing resources, and the sound asset's forwarding
// and error lines.
#include "engine/screen/Asset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/screen/AppScreen.h"
#include "engine/system/Error.h"
#include "engine/system/ReportLinesTestSupport.h"
#include "engine/system/Paths.h"
#include "engine/media/AppSoundTestSupport.h"
#include "engine/media/ImgTex.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/Pixels.h"
#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

using testsupport::Rgb;
::testing::AssertionResult Near(const Rgb& a, const Rgb& b, int tol = 3) { return testsupport::NearRgb(a, b, tol); }
// Each channel has its own value, so a swapped channel would show, and the halves are whole
// numbers: 40, 60, 80 become 20, 30, 40.
const Rgb kBack{40, 60, 80};
const Rgb kShaded{20, 30, 40};  // kBack under black at alpha 0.5
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// Every test starts with no current screen and ends without one.
class AssetTest : public ::testing::Test {
protected:
    // Collects error lines between Start and Stop, so a test can check both the wording and the
    // number of reports.
    testsupport::ReportLines reports{testsupport::ReportLines::Critical::Unwatched};
    TempDir dir;
    void SetUp() override {
        TAsset::ResetCurrScreen();
        TImgTex::ResetRegistry();
        reports.Start();
    }
    // The tests point the static CurrScreen at a TAppScreen on their own stack, which no longer
    // exists here. Without the reset the pointer would dangle into whatever runs next.
    void TearDown() override {
        reports.Stop();
        TAsset::ResetCurrScreen();
        TImgTex::ResetRegistry();
    }
};

// ---------------------------------------------------------------------------------------------
// Sharing by url

TEST_F(AssetTest, EachKindIsSharedByUrlWithinTheScreenLoadedLast) {
    // Wraps each factory in one signature returning the base pointer, so the same checks run for
    // all three kinds. Flags that play no part in sharing are passed as 0.
    struct Kind {
        const char* name;
        std::function<TAssetPtr(const std::string&)> make;
        int notSaved;  // doNotSaveInScreen once the asset joins a screen
    };
    const std::vector<Kind> kinds = {
        {"image", [](const std::string& u) { return CreateEmptyImageAsset(u, 0, 0, 0, 0, 0); }, 1},
        {"sound", [](const std::string& u) { return CreateEmptySoundAsset(u, 0, 0, 0); }, 1},
        {"vector animation", [](const std::string& u) { return CreateEmptyAVOAsset(u); }, 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Before any screen file has loaded an asset belongs to no screen and is never found.
        TAsset::ResetCurrScreen();
        // With no current screen there is no list to search or join, so the second request for the
        // same url gives a different asset.
        TAssetPtr loose = k.make("a/x.png");
        EXPECT_NE(k.make("a/x.png"), loose);
        EXPECT_EQ(CheckIfAssetExist("a/x.png"), nullptr);
        EXPECT_EQ(loose->doNotSaveInScreen, 0);

        // New screens for each pass keep the expected lists exact. They die at the end of the
        // pass, which is why the loop resets CurrScreen before making the next loose asset.
        TAppScreen first, second;
        TAsset::CurrScreen = &first;
        TAssetPtr a = k.make("a/x.png");
        EXPECT_EQ(k.make("a/x.png"), a);
        EXPECT_EQ(CheckIfAssetExist("a/x.png"), a);
        TAssetPtr upper = k.make("a/X.png");  // letter case counts
        EXPECT_NE(upper, a);
        // The list holds assets in the order they were made, and the repeated request for a/x.png
        // added no second entry.
        EXPECT_EQ(first.Assets, (TAssetList{a, upper}));
        EXPECT_EQ(a->doNotSaveInScreen, k.notSaved);

        // The next screen loaded gets its own asset; the first keeps its list.
        TAsset::CurrScreen = &second;
        TAssetPtr b = k.make("a/x.png");
        EXPECT_NE(b, a);
        EXPECT_EQ(second.Assets, (TAssetList{b}));
        EXPECT_EQ(first.Assets.size(), 2u);
    }
}

// The factories look for both url and kind, while CheckIfAssetExist goes by url alone. The test
// gives a sound and an image the same url to tell the two searches apart.
TEST_F(AssetTest, ALaterRequestKeepsTheFirstSettingsAndOtherKindsOfTheUrlDoNotCount) {
    TAppScreen screen;
    TAsset::CurrScreen = &screen;
    TSoundAssetPtr sound = CreateEmptySoundAsset("same", 1, 1, 1);
    EXPECT_EQ(CreateEmptySoundAsset("same", 0, 0, 0), sound);
    // The second request passed three zeros. The sum is 3 only if looping, music and on-demand
    // loading all kept the 1 of the first request.
    EXPECT_EQ(sound->isLooped + sound->isMusic + sound->isLoadedOnDemand, 3);

    TImageAssetPtr image = CreateEmptyImageAsset("same", 3, 4, 1, 0, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(CheckIfAssetExist("same"), sound);  // the first asset of the url, whatever its kind
    // Each of the five settings differs from the first request, so a setting that was overwritten
    // would show in the checks below.
    TImageAssetPtr again = CreateEmptyImageAsset("same", 9, 9, 0, 1, 1);
    EXPECT_EQ(again, image);
    EXPECT_EQ(image->hx, 3);
    EXPECT_EQ(image->hy, 4);
    EXPECT_EQ(image->isMipMapped, 1);
    EXPECT_EQ(image->isFiltered, 0);
    EXPECT_EQ(image->isMidHandled, 0);
    // Four requests were made, but only the first sound and the first image joined the screen.
    EXPECT_EQ(screen.Assets.size(), 2u);
}

TEST_F(AssetTest, EachKindWritesItsAssetBlock) {
    // The arguments after the url are the handle (5, -6), mipmapped, filtered and mid-handled. The
    // expected text is compared whole: it has neither the url nor the mid-handle flag, although
    // that flag is 1 here.
    TImageAssetPtr image = CreateEmptyImageAsset("#BDIR#pic.png", 5, -6, 1, 0, 1);
    auto block = CreateBlockFile("Asset");
    image->Save(block);
    EXPECT_EQ(BlockFileToText(block), "Type = \"IMG\"\nisMipMapped = true\nisFiltered = false\nHandle = 5, -6\n");

    auto avoBlock = CreateBlockFile("Asset");
    CreateEmptyAVOAsset("#BDIR#Anims/Bird")->Save(avoBlock);
    EXPECT_EQ(GetBFString(avoBlock, "Type"), "AVO");

    auto soundBlock = CreateBlockFile("Asset");
    CreateEmptySoundAsset("x.wav", 0, 0, 0)->Save(soundBlock);
    EXPECT_EQ(BlockFileToText(soundBlock), "");
}

TEST_F(AssetTest, TextAndFontAssetsLoadNothingAndJoinNoScreen) {
    TAppScreen screen;
    TAsset::CurrScreen = &screen;
    // A real font file is named, so the null results below cannot be put down to a missing file.
    const std::string font = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    EXPECT_EQ(LoadAsset_Text(font), nullptr);
    EXPECT_EQ(LoadAsset_Font(font), nullptr);
    EXPECT_EQ(LoadAsset_Font(""), nullptr);
    EXPECT_TRUE(screen.Assets.empty());
    EXPECT_EQ(CheckIfAssetExist(font), nullptr);

    // Made by hand, the two kinds write an empty block and load and free nothing.
    for (TAssetPtr asset : {TAssetPtr(std::make_shared<TTextAsset>()), TAssetPtr(std::make_shared<TFontAsset>())}) {
        asset->url = font;
        auto block = CreateBlockFile("Asset");
        EXPECT_EQ(asset->Save(block), 0);
        EXPECT_EQ(asset->LoadAsset(), 0);
        EXPECT_EQ(asset->FreeAsset(), 0);
        EXPECT_EQ(BlockFileToText(block), "");
    }
    // Declining to load these kinds is silent, also for the empty font path.
    EXPECT_TRUE(reports.errors.empty());
}

// ---------------------------------------------------------------------------------------------
// Image loading

TEST_F(AssetTest, ImageAssetsLoadWithTheirFlagsAndHandleAndLoadAgainAfterFree) {
    // A fatal assertion inside a helper only leaves the helper. This wrapper also ends the test,
    // which could not go on without the picture.
    ASSERT_NO_FATAL_FAILURE(testsupport::WriteQuadrantsPng(dir.file("q.png"), 40, 40));
    struct Case {
        int mip, filt, mid, hx, hy;
        int wantFlags, wantHx, wantHy;
    };
    // The wanted flags add 4 for mipmapped and 2 for filtered, so both give 6, while neither gives
    // -1 rather than 0. In the last row the mid handle wins over the given 3, 7: half of the 40 by
    // 40 picture is 20, 20.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0, 0, -1, 0, 0},
                                           {1, 0, 0, 3, 0, 4, 3, 0},
                                           {0, 1, 0, 0, 7, 2, 0, 7},
                                           {1, 1, 1, 3, 7, 6, 20, 20}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.mip << c.filt << " mid " << c.mid);
        // The registry of loaded images is static, so it is emptied to keep the image of one case
        // from being present in the next.
        TImgTex::ResetRegistry();
        TImageAssetPtr a = CreateEmptyImageAsset(dir.file("q.png"), c.hx, c.hy, c.mip, c.filt, c.mid);
        EXPECT_EQ(a->Width(), 0);
        a->LoadAsset();
        ASSERT_TRUE(a->img);
        EXPECT_EQ(a->img->MyLoadedFlags, c.wantFlags);
        EXPECT_EQ(ImageAssetWidth(a), 40);
        EXPECT_EQ(ImageAssetHeight(a), 40);
        EXPECT_EQ(ImgHandleX(a->img), c.wantHx);
        EXPECT_EQ(ImgHandleY(a->img), c.wantHy);
        // Freeing drops the image but keeps the url and flags, which is what lets the second
        // LoadAsset bring the picture back. In between, the size reads 0, as before the first
        // load.
        a->FreeAsset();
        EXPECT_EQ(a->img, nullptr);
        EXPECT_EQ(a->Height(), 0);
        a->LoadAsset();
        EXPECT_EQ(a->Width(), 40);
    }
    EXPECT_EQ(ImageAssetWidth(nullptr), 0);

    // CreateImageAsset takes the image and its url; LoadImageAsset loads at once.
    TImageAssetPtr around = CreateImageAsset(LoadImg(dir.file("q.png")));
    EXPECT_EQ(around->url, dir.file("q.png"));
    EXPECT_EQ(around->Width(), 40);
    EXPECT_EQ(LoadImageAsset(dir.file("q.png"), 0, 0, 1)->Width(), 40);
    // A picture of a shared texture loads when the texture file exists.
    testsupport::WriteFileBytes(dir.file("q.txt"), "1\nTL\n0\n0\n20\n10\n");
    // The part after the bar names a picture listed in q.txt beside q.png. The height is the 10
    // from that entry, not the 40 of the whole file, so only the region was taken.
    EXPECT_EQ(LoadImageAsset(dir.file("q.png|TL"), 0, 0, 0)->Height(), 10);
    EXPECT_EQ(LoadImageAsset(dir.file("none.png|TL"), 0, 0, 0)->img, nullptr);
    // A count of one also proves that the loads before it, including the one through q.txt,
    // reported nothing.
    ASSERT_EQ(reports.errors.size(), 1u);  // the missing texture file
    EXPECT_NE(reports.errors[0].find("Url = " + dir.file("none.png")), std::string::npos) << reports.errors[0];
}

// Keys are computed from the url and flags without loading anything. No screen is current, so each
// call makes a separate asset and equal keys cannot come from sharing.
TEST_F(AssetTest, LoadKeysTellTheFileReadAndGroupsLoadAndFreeTheirMembers) {
    // One key for one file read the same way, whichever way the path is written.
    const std::string viaBase = CreateEmptyImageAsset("#BDIR#Screens/pic.png", 0, 0, 0, 1, 0)->LoadKey();
    EXPECT_FALSE(viaBase.empty());
    // The handle and the mid-handle flag differ from the first asset, yet the key is the same,
    // because they do not change how the file is read. Mipmapping does, as the next check shows.
    EXPECT_EQ(CreateEmptyImageAsset(ConvertAppPath("#BDIR#Screens/pic.png"), 4, 5, 0, 1, 1)->LoadKey(), viaBase);
    EXPECT_NE(CreateEmptyImageAsset("#BDIR#Screens/pic.png", 0, 0, 1, 1, 0)->LoadKey(), viaBase);  // mipmapped
    EXPECT_NE(CreateEmptyImageAsset("#BDIR#Screens/other.png", 0, 0, 0, 1, 0)->LoadKey(), viaBase);
    // An empty key means there is no image file to read: either the url is empty or the asset is
    // of a kind that gives no key.
    EXPECT_EQ(CreateEmptyImageAsset("", 0, 0, 0, 1, 0)->LoadKey(), "");
    EXPECT_EQ(CreateEmptyAVOAsset("#BDIR#Anims/Bird")->LoadKey(), "");
    // The pictures of a shared texture all come from its one file, whatever their flags; another
    // texture, or the texture's own picture file, is another read.
    const std::string inTexture = CreateEmptyImageAsset("#BDIR#Screens/atlas.png|A", 0, 0, 0, 0, 0)->LoadKey();
    // Here Atlas and atlas give one key, so letter case does not count, unlike in the sharing of
    // assets by url.
    EXPECT_EQ(CreateEmptyImageAsset("#BDIR#Screens/Atlas.png|B", 0, 0, 1, 1, 1)->LoadKey(), inTexture);
    EXPECT_NE(CreateEmptyImageAsset("#BDIR#Screens/other.png|A", 0, 0, 0, 0, 0)->LoadKey(), inTexture);
    EXPECT_NE(CreateEmptyImageAsset("#BDIR#Screens/atlas.png", 0, 0, 0, 0, 0)->LoadKey(), inTexture);

    ASSERT_NO_FATAL_FAILURE(testsupport::WriteQuadrantsPng(dir.file("q.png"), 40, 40));
    TAssetGroup group;
    TImageAssetPtr a = CreateEmptyImageAsset(dir.file("q.png"), 0, 0, 0, 0, 0);
    TImageAssetPtr b = CreateEmptyImageAsset(dir.file("q.png"), 0, 0, 1, 1, 1);
    // The null in the middle checks that loading, freeing and asking the group all step over an
    // empty member and still reach b.
    group.members = {a, nullptr, b};
    EXPECT_FALSE(group.HoldsSomething());
    group.LoadAsset();
    EXPECT_EQ(a->Width(), 40);
    // The two members read the same file but keep their own settings: b is mid-handled, so its
    // handle is 40 / 2 = 20.
    EXPECT_EQ(ImgHandleX(b->img), 20);
    EXPECT_TRUE(a->HoldsSomething());
    EXPECT_TRUE(group.HoldsSomething());
    group.FreeAsset();
    EXPECT_EQ(a->img, nullptr);
    EXPECT_EQ(b->img, nullptr);
    EXPECT_FALSE(group.HoldsSomething());
}

TEST_F(AssetTest, AnEmptyUrlOrAMissingFileLeavesTheImageAsItWas) {
    ASSERT_NO_FATAL_FAILURE(testsupport::WriteQuadrantsPng(dir.file("q.png"), 40, 40));
    TImageAssetPtr a = LoadImageAsset(dir.file("q.png"), 0, 0, 0);
    // This second reference lets the checks below compare identity: a failed reload must leave the
    // very same image in place, not an equal one.
    TImgPtr loaded = a->img;
    ASSERT_TRUE(loaded);
    for (const std::string& url : {std::string(), dir.file("gone.png")}) {
        a->url = url;
        a->ReloadImg();
        EXPECT_EQ(a->img, loaded) << url;
        // Nothing was kept: a loader need not give it a frame of its own.
        EXPECT_FALSE(LoadImageAsset(url, 0, 0, 0)->HoldsSomething()) << url;
    }
    // The missing file is said once, however often it is asked for.
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_NE(reports.errors[0].find("No such file or directory! Url = " + dir.file("gone.png")), std::string::npos)
        << reports.errors[0];
}

TEST_F(AssetTest, ReloadingReleasesThePreviousImage) {
    ASSERT_NO_FATAL_FAILURE(testsupport::WriteQuadrantsPng(dir.file("q.png"), 40, 40));
    TImageAssetPtr a = LoadImageAsset(dir.file("q.png"), 0, 0, 0);
    ASSERT_TRUE(a->img && a->img->image);
    TImgPtr before = a->img;
    // A weak pointer watches the picture without keeping it alive. The test still holds the old
    // TImgTex through before, so the pointer can expire only if the reload makes that object let
    // go of its picture.
    std::weak_ptr<TImage> oldPicture = before->image;
    a->ReloadImg();
    ASSERT_TRUE(a->img && a->img->image);
    EXPECT_NE(a->img, before);
    EXPECT_EQ(before->isLoaded, 0);
    EXPECT_TRUE(oldPicture.expired()) << "the old texture is still held";
    // The old image has also left the registry; only its replacement is listed.
    EXPECT_EQ(TImgTex::AllLoadedSingles.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Drawing in a real frame

class AssetDrawTest : public AssetTest {
protected:
    // A copy of the window taken by Grab. At and Expect read this copy, so Grab must follow the
    // drawing and come before any probe.
    TPixmapPtr frame;
    void SetUp() override {
        AssetTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test draws
        // without a window.
        ASSERT_NO_FATAL_FAILURE(testsupport::OpenWindowAtLeast(400, 300));
        SetDefaultFontPath(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf");
        Clear();
        ASSERT_NO_FATAL_FAILURE(testsupport::WriteQuadrantsPng(dir.file("q.png"), 40, 40));
    }
    void TearDown() override {
        ResetDrawState();
        AssetTest::TearDown();
    }
    // Resetting the state first keeps the scale, rotation, colour and alpha left by one case out
    // of the next.
    void Clear() {
        ResetDrawState();
        SetClsColor(kBack.r, kBack.g, kBack.b);
        Cls();
    }
    void Grab() { frame = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight()); }
    Rgb At(int x, int y) const { return testsupport::RgbAt(frame, x, y); }
    void Expect(int x, int y, const Rgb& want, const std::string& what) {
        EXPECT_TRUE(Near(At(x, y), want))
            << what << " at (" << x << ", " << y << "): got " << At(x, y) << " want " << want;
    }
};

TEST_F(AssetDrawTest, ModesDrawTheFractionFromTheirEdgeWhereItLiesInTheWholeImage) {
    TImageAssetPtr a = LoadImageAsset(dir.file("q.png"), 0, 0, 0);
    struct Probe {
        int dx, dy;  // from (100, 100)
        Rgb want;
    };
    struct Case {
        const char* what;
        int mode;
        float per;
        std::vector<Probe> probes;
    };
    // Probes sit on both sides of each edge. For the right quarter, 40 * 0.25 = 10 columns remain,
    // 30 to 39, so 29 and 40 must show the background. The pixels stay at their place in the whole
    // image and are not moved to the drawing point. Mode -1 is given 0.1 and still draws
    // everything, so it ignores the fraction.
    const std::vector<Case> cases = {
        {"whole", -1, 0.1f, {{0, 0, kRed}, {39, 0, kGreen}, {0, 39, kBlue}, {39, 39, kWhite}, {40, 0, kBack}}},
        {"left half", 0, 0.5f, {{0, 0, kRed}, {19, 39, kBlue}, {20, 0, kBack}, {-1, 0, kBack}}},
        {"top half", 1, 0.5f, {{0, 0, kRed}, {39, 19, kGreen}, {0, 20, kBack}}},
        {"right quarter", 2, 0.25f, {{30, 0, kGreen}, {39, 39, kWhite}, {29, 0, kBack}, {40, 0, kBack}}},
        {"bottom quarter", 3, 0.25f, {{0, 30, kBlue}, {39, 39, kWhite}, {0, 29, kBack}, {0, 40, kBack}}},
        {"per above 1 is whole", 0, 2.0f, {{0, 0, kRed}, {39, 39, kWhite}, {40, 0, kBack}}},
        {"per 0 draws nothing", 0, 0.0f, {{0, 0, kBack}, {20, 20, kBack}}},
        {"unknown mode draws nothing", 4, 1.0f, {{0, 0, kBack}, {39, 39, kBack}}},
    };
    for (const Case& c : cases) {
        Clear();
        DrawImageAsset(a, 100, 100, c.mode, c.per);
        Grab();
        for (const Probe& p : c.probes) Expect(100 + p.dx, 100 + p.dy, p.want, c.what);
    }

    // Modes 0 to 3 draw at the truncated point; mode -1 at the point itself.
    Clear();
    // Truncated to 100, the image covers pixels 100 to 139. At 200.9 the centre of pixel 200
    // (200.5) lies outside and that of pixel 240 (240.5) inside, so the covered pixels are 201 to
    // 240 across.
    DrawImageAsset(a, 100.9f, 100.9f, 0, 1.0f);
    DrawImageAsset(a, 200.9f, 100.9f, -1, 1.0f);
    Grab();
    Expect(100, 100, kRed, "mode 0 at (100.9, 100.9)");
    Expect(139, 139, kWhite, "mode 0 at (100.9, 100.9)");
    Expect(140, 140, kBack, "mode 0 at (100.9, 100.9)");
    Expect(200, 100, kBack, "mode -1 at (200.9, 100.9)");
    Expect(240, 140, kWhite, "mode -1 at (200.9, 100.9)");
}

TEST_F(AssetDrawTest, MissingResourcesDrawALabelledPlaceholder) {
    // A null font selects the default one, so the height measured here is that of the font the
    // placeholder labels are expected in.
    SetImageFont(nullptr);
    const int textH = TextHeight("A");
    struct Case {
        const char* label;
        std::function<void()> draw;
        int x, y;  // where the label's top-left lands
    };
    // This file exists but LoadAsset was not called, while the next asset tried to load a file
    // that does not exist. Both must end in the same label.
    TImageAssetPtr unloaded = CreateEmptyImageAsset(dir.file("q.png"));
    TImageAssetPtr missing = LoadImageAsset(dir.file("missing.png"), 0, 0, 0);
    TAVOAssetPtr noAvo = CreateEmptyAVOAsset(dir.file("none"));
    // The fractions .7, .8 and .9 would round up to 61 or 51; the expected 60, 50 shows that the
    // label's position is truncated.
    const std::vector<Case> cases = {
        {"NULL IMAGE", [] { DrawImageAsset(nullptr, 60.7f, 50.2f, -1, 1.0f); }, 60, 50},
        {"Not Loaded", [&] { DrawImageAsset(unloaded, 60, 50, -1, 1.0f); }, 60, 50},
        {"Not Loaded", [&] { DrawImageAsset(missing, 60.8f, 50.8f, 2, 0.5f); }, 60, 50},
        {"NULL avo", [] { DrawAvoAsset(nullptr, 60.7f, 50.9f); }, 60, 50},
        {"Not Loaded", [&] { DrawAvoAsset(noAvo, 60, 50); }, 60, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Clear();
        SetScale(3, 3);  // the placeholder sets its own state
        SetRotation(30);
        SetColor(255, 0, 0);
        c.draw();
        // The placeholder does not restore the caller's state. Half alpha, blend 3, no rotation
        // and white remain set afterwards, so a caller that draws next must set its own.
        EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
        EXPECT_EQ(GetBlend(), 3);
        EXPECT_FLOAT_EQ(GetRotation(), 0.0f);
        int r, g, b;
        GetColor(r, g, b);
        // No channel exceeds 255, so this sum is reached only by pure white.
        EXPECT_EQ(r + g + b, 3 * 255);
        SetImageFont(nullptr);
        // The box extends 2 pixels beyond the text on each side, which adds 4 to both width and
        // height.
        const int w = TextWidth(c.label) + 4, h = textH + 4;
        Grab();
        // The box from (x - 2, y - 2), w by h, shades the background; nothing beyond it.
        const int left = c.x - 2, top = c.y - 2;
        // With the label at (60, 50) the box starts at (58, 48). Its last pixel is at left + w - 1
        // and top + h - 1, and the probes one step further must find plain background.
        Expect(left, top, kShaded, "top-left corner");
        Expect(left + w - 1, top + h - 1, kShaded, "bottom-right corner");
        Expect(left - 1, top, kBack, "left of the box");
        Expect(left + w, top + h - 1, kBack, "right of the box");
        Expect(left, top + h, kBack, "below the box");
        // The label is white at half alpha somewhere inside.
        int brightest = 0;
        for (int y = c.y; y < c.y + textH; ++y)
            for (int x = c.x; x < c.x + w - 4; ++x) brightest = std::max(brightest, At(x, y).r);
        // Solid label pixels come to about 137 in red, half of 255 plus half of the shaded 20,
        // whereas the bare box stays at 20. The limit of 120 tells them apart without naming a
        // particular pixel of a glyph.
        EXPECT_GT(brightest, 120) << "no label drawn";
    }
    EXPECT_EQ(missing->img, nullptr) << "a missing file leaves the asset without an image";
}

// ---------------------------------------------------------------------------------------------
// Sounds

class SoundAssetTest : public soundtest::SoundFixture {
protected:
    testsupport::ReportLines reports;
    void SetUp() override {
        soundtest::SoundFixture::SetUp();
        TAsset::ResetCurrScreen();
        reports.Start();
    }
    // Undoes SetUp in reverse: reporting stops first, so lines from the sound fixture's own
    // shutdown are not collected.
    void TearDown() override {
        reports.Stop();
        soundtest::SoundFixture::TearDown();
    }
};

TEST_F(SoundAssetTest, UsingAnEmptyAssetIsReportedAndDoesNothing) {
    struct Case {
        std::function<void(TSoundAsset&)> call;
        std::string line;
    };
    // All five calls go through a lambda on a new asset, and each expects its own verb in the
    // line.
    const std::vector<Case> cases = {
        {[](TSoundAsset& s) { s.Play(1, -1, 0.05f); }, "ERROR Can't play sound: Asset is empty!"},
        {[](TSoundAsset& s) { s.Stop(); }, "ERROR Can't stop sound: Asset is empty!"},
        {[](TSoundAsset& s) { s.Hide(0.1f); }, "ERROR Can't hide sound: Asset is empty!"},
        {[](TSoundAsset& s) { s.Pause(); }, "ERROR Can't pause sound: Asset is empty!"},
        {[](TSoundAsset& s) { s.Resume(); }, "ERROR Can't resume sound: Asset is empty!"},
    };
    for (const Case& c : cases) {
        reports.errors.clear();
        // The url names a sound, but LoadAsset was not called and the on-demand flag is 0, so
        // using the asset must report instead of loading it.
        TSoundAssetPtr asset = CreateEmptySoundAsset("#BDIR#Sound/sfx/beep.wav", 0, 0, 0);
        c.call(*asset);
        // Comparing the whole list requires exactly one line per call.
        EXPECT_EQ(reports.errors, std::vector<std::string>{c.line});
        EXPECT_EQ(asset->snd, nullptr);
    }
    // Freeing an asset whose sound was never made does nothing.
    reports.errors.clear();
    TSoundAssetPtr never = CreateEmptySoundAsset("#BDIR#Sound/sfx/beep.wav", 0, 0, 0);
    never->FreeAsset();
    EXPECT_EQ(never->snd, nullptr);
    EXPECT_TRUE(reports.errors.empty());
}

TEST_F(SoundAssetTest, LoadingAtSetupOrOnFirstUseAndFreeing) {
    // Loaded at set-up: the sound is made from the converted url and plays.
    TSoundAssetPtr now = CreateEmptySoundAsset("#BDIR#Sound/sfx/beep.wav", 0, 0, 0);
    now->LoadAsset();
    ASSERT_TRUE(now->snd);
    EXPECT_EQ(now->snd->isLoaded, 1);
    EXPECT_TRUE(now->HoldsSomething());
    now->Play(1, -1, 0.05f);
    EXPECT_EQ(AppSoundManager::SoundsList.size(), 1u);
    // Freed: the sound stays and loads again with the next LoadAsset.
    TAppSoundPtr kept = now->snd;
    now->FreeAsset();
    EXPECT_EQ(now->snd, kept);
    EXPECT_EQ(kept->isLoaded, 0);
    now->LoadAsset();
    EXPECT_EQ(kept->isLoaded, 1);

    // Loaded on demand: set-up leaves it empty; the first use makes, loads and plays it.
    TSoundAssetPtr later = CreateEmptySoundAsset("#BDIR#Sound/sfx/beep.wav", 0, 0, 1);
    // With the on-demand flag at 1, LoadAsset returns without making a sound. Play then does the
    // loading itself, where the same call on an asset with flag 0 would report that it is empty.
    later->LoadAsset();
    EXPECT_EQ(later->snd, nullptr);
    EXPECT_FALSE(later->HoldsSomething());
    later->Play(1, -1, 0.05f);
    ASSERT_TRUE(later->snd);
    EXPECT_EQ(later->snd->isLoaded, 1);
    EXPECT_EQ(AppSoundManager::SoundsList.size(), 2u);
    EXPECT_TRUE(reports.errors.empty());
}

TEST_F(SoundAssetTest, SetDataReloadsOnlyWhenLoopingChanges) {
    TAppSoundPtr snd = CreateAppSound(Beep(), 0, 0);
    TSoundAssetPtr asset = CreateSoundAsset(snd, 1, 1, 0);
    EXPECT_EQ(asset->url, Beep());
    EXPECT_EQ(snd->isMusic, 0) << "nothing is copied before SetData";

    // The asset was created looping around a sound that does not loop. Setting this back to 0
    // makes the two agree, so the first SetData has only the music flag and the interval to pass
    // on.
    asset->isLooped = 0;
    asset->TimeInterwal = 250;
    // Nothing in the test owns the decoded data, so this pointer expires as soon as the sound
    // drops it, which reveals a reload even though isLoaded reads 1 again afterwards.
    std::weak_ptr<TSound> decoded = snd->snd;
    asset->SetData();
    EXPECT_EQ(snd->isMusic, 1);
    EXPECT_EQ(snd->TimeInterwal, 250);
    EXPECT_FALSE(decoded.expired()) << "same looping: no reload";

    asset->isLooped = 1;
    asset->SetData();
    EXPECT_EQ(snd->isLooped, 1);
    EXPECT_EQ(snd->isLoaded, 1);
    EXPECT_TRUE(decoded.expired()) << "looping changed: reloaded";
}

}  // namespace
