// Draw objects: the factory and the "DrawObject" block, sizes, shapes and copies, the text kind's
// layout and placement (with exact fake metrics), where its numbered lines come from, and real
// frames drawn by the rectangle, image and text kinds.
#include "engine/screen/DrawObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/screen/AppScreen.h"
#include "engine/screen/GameObject.h"
#include "engine/screen/Shape.h"
#include "engine/media/TextLayoutTestSupport.h"
#include "engine/media/TxtFile.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/Pixels.h"
#include "support/TestSupport.h"
#include "support/CapturedOutput.h"

using testsupport::TempDir;
using testsupport::WriteFileBytes;
using texttest::Calls;

namespace {

// Fixture for the tests of draw objects. The current screen, the text kind's statics, the
// registered text classes and the draw state are shared by the whole process, so they are reset
// both before and after a test. Leaving one out would let a scale, a class or a screen pointer set
// by one test change the result of the next.
class DrawObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        TAsset::ResetCurrScreen();
        TAppDrawObject::CurrScreen = nullptr;
        TAppDrawObjectText::ResetStatics();
        AppClassManager::Reset();
        ResetDrawState();
    }
    // Runs the same resets as SetUp. Some tests point CurrScreen at a screen on their own stack,
    // so the pointer has to be cleared before anything else can follow it.
    void TearDown() override {
        TAsset::ResetCurrScreen();
        TAppDrawObject::CurrScreen = nullptr;
        TAppDrawObjectText::ResetStatics();
        AppClassManager::Reset();
        ResetDrawState();
    }
    static TTextClassPtr Class(int hAlign, int vAlign, float vSpace) {
        auto cls = std::make_shared<TTextClass>();
        cls->id = "TEST";
        cls->HAlign = hAlign;
        cls->VAlign = vAlign;
        cls->VSpace = vSpace;
        return cls;
    }
    // A text file held in memory. Draw objects count its lines from 1, so TextLine 3 of {"A1",
    // "A2", "A3"} is "A3".
    static std::shared_ptr<TTxtFile> Texts(std::vector<std::string> lines) {
        auto f = std::make_shared<TTxtFile>();
        f->txt = std::move(lines);
        return f;
    }
};

// ---------------------------------------------------------------------------------------------
// Factory, blocks, sizes, shapes, copies

TEST_F(DrawObjectTest, FactoryMakesTheKindsAndTheirBlocksLoadBack) {
    struct Case {
        int type;
        const char* word;  // "" when the factory makes nothing
    };
    TGameObject owner;
    // Types 1 to 4 are the kinds the factory knows; 0, 5 and -1 lie just outside that range and
    // one below zero. The factory and the loader have to agree on each of them.
    for (const Case& c :
         std::vector<Case>{{1, "Rect"}, {2, "Image"}, {3, "Text"}, {4, "AVO"}, {0, ""}, {5, ""}, {-1, ""}}) {
        SCOPED_TRACE(c.type);
        TAppDrawObjectPtr made = CreateNewAppDrawObjectByType(c.type);
        // Only the type is in the block, so when loading gives null the type alone is the cause.
        auto block = CreateBlockFile("DrawObject");
        AddIntToBlock(block, "Type", c.type);
        if (c.word[0] == '\0') {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(LoadAppDrawObject(block, &owner), nullptr);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetTypeString(), c.word);
        // Width and height differ, so a round trip that swapped them would fail.
        made->width = 30;
        made->height = 12;
        // Save adds a "DrawObject" block under the block it is given rather than writing into that
        // block itself, which is why the saved data is fetched from the parent.
        auto parent = CreateBlockFile("Objects");
        made->Save(parent);
        TBlockFilePtr saved = GetBlockFile(parent, "DrawObject");
        EXPECT_EQ(GetBFInt(saved, "Type"), c.type);
        TAppDrawObjectPtr loaded = LoadAppDrawObject(saved, &owner);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetTypeString(), c.word);
        EXPECT_EQ(loaded->width, 30);
        EXPECT_EQ(loaded->height, 12);
    }
    EXPECT_EQ(LoadAppDrawObject(CreateBlockFile("DrawObject"), &owner), nullptr) << "no Type reads 0";

    // Numbers beyond the int range saturate.
    TBlockFilePtr huge = ParseBlockFileText("DrawObject{\nType = 1.5\nDimensions = 9e9, -9e9\n}\n", "r");
    // The fractional Type 1.5 must still give an object. The two sizes lie beyond the 32-bit
    // limits of 2147483647 and -2147483648.
    TAppDrawObjectPtr big = LoadAppDrawObject(GetBlockFile(huge, "DrawObject"), &owner);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(big->height, std::numeric_limits<int32_t>::min());
    // A type of 9e9 must not wrap round to a number that happens to name a kind; it ends far above
    // 4 and nothing is made.
    EXPECT_EQ(
        LoadAppDrawObject(GetBlockFile(ParseBlockFileText("DrawObject{\nType = 9e9\n}\n", "r"), "DrawObject"), &owner),
        nullptr);
}

TEST_F(DrawObjectTest, ImageKindWritesItsFileOnlyWithAnAssetAndFindsADefaultFile) {
    // Starts with a url but no asset, the state in which Save leaves "Image" out.
    auto image = std::static_pointer_cast<TAppDrawObjectImage>(CreateAppDrawObject_Image(nullptr, 10, 10));
    image->ImageUrl = "pics/a.png";
    auto parent = CreateBlockFile("Objects");
    image->Save(parent);
    EXPECT_EQ(isBFEntry(GetBlockFile(parent, "DrawObject"), "Image"), 0);
    // An empty asset is enough: Save asks whether an asset is set, not whether its picture is
    // loaded.
    image->image = CreateEmptyImageAsset("pics/a.png");
    auto withAsset = CreateBlockFile("Objects");
    image->Save(withAsset);
    EXPECT_EQ(GetBFString(GetBlockFile(withAsset, "DrawObject"), "Image"), "pics/a.png");
    // Saving for export leaves "Image" out even though asset and url are both set by now, and
    // still writes the size. Index 1 of "Dimensions" is the height.
    auto exported = CreateBlockFile("Objects");
    image->SaveForExport(exported);
    EXPECT_EQ(isBFEntry(GetBlockFile(exported, "DrawObject"), "Image"), 0);
    EXPECT_EQ(GetBFInt(GetBlockFile(exported, "DrawObject"), "Dimensions", 1), 10);

    // Without "Image", the owner's folder: image.png when it exists, else image.jpg regardless.
    TempDir dir;
    // One block without "Image" serves both loads below. Only the folder's content changes between
    // them, so the differing urls come from the file check alone.
    auto block = CreateBlockFile("DrawObject");
    AddIntToBlock(block, "Type", 2);
    TGameObject owner;
    // The prefix has to end in a slash, because the file name is appended to it directly.
    owner.Prefix = dir.path() + "/";
    auto jpg = std::static_pointer_cast<TAppDrawObjectImage>(LoadAppDrawObject(block, &owner));
    EXPECT_EQ(jpg->ImageUrl, owner.Prefix + "image.jpg");
    EXPECT_EQ(jpg->prefix, owner.Prefix);
    EXPECT_EQ(jpg->image, nullptr) << "the draw object never loads its file";
    // One byte that is no picture will do, since only the file's existence decides which name is
    // used.
    WriteFileBytes(dir.file("image.png"), "x");
    auto png = std::static_pointer_cast<TAppDrawObjectImage>(LoadAppDrawObject(block, &owner));
    EXPECT_EQ(png->ImageUrl, owner.Prefix + "image.png");

    // Export copies the file only when both the asset and the url are set.
    png->Export(dir.file("none.png"));
    // FileType gives 0 when nothing is at the path and 1 for a file. Here the url is set but the
    // asset is still missing, so no file may appear.
    EXPECT_EQ(FileType(dir.file("none.png")), 0);
    png->image = CreateEmptyImageAsset(png->ImageUrl);
    png->Export(dir.file("copy.png"));
    EXPECT_EQ(FileType(dir.file("copy.png")), 1);
}

TEST_F(DrawObjectTest, SizesShapesCopiesAndFree) {
    // Both assets are created empty, so nothing is read from disk and the image reports no size of
    // its own.
    TImageAssetPtr asset = CreateEmptyImageAsset("a.png");
    TAVOAssetPtr avo = CreateEmptyAVOAsset("anim");
    struct Case {
        TAppDrawObjectPtr d;
        int w, h;  // GetWidth, GetHeight
        float shapeW, shapeH;
    };
    // Only the rectangle reports the 30 x 20 it was created with. The image and AVO kinds give 0 x
    // 0 here whatever size was asked for, and the AVO kind's shape is 64 x 64 all the same. The
    // AVO copy below takes its source by index, so row 3 has to stay the AVO row.
    const std::vector<Case> cases = {
        {CreateAppDrawObject_Rect(30, 20), 30, 20, 30, 20},
        {CreateAppDrawObject_Image(asset, 30, 20), 0, 0, 0, 0},  // not loaded: 0 x 0
        {CreateAppDrawObject_Image(nullptr, 30, 20), 0, 0, 0, 0},
        {CreateAppDrawObject_AVO(avo, 30, 20), 0, 0, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->GetTypeString());
        EXPECT_EQ(c.d->GetWidth(), c.w);
        EXPECT_EQ(c.d->GetHeight(), c.h);
        auto shape = c.d->ToShape();
        ASSERT_TRUE(shape);
        // Compares with a rectangle built from the expected size, so the test doesn't depend on
        // how a shape stores its outline.
        EXPECT_EQ(shape->PolyDist, CreateAppShape_Rect(c.shapeW, c.shapeH, 0, 0)->PolyDist);
    }

    // An image copy shares the asset and the url and starts fresh otherwise.
    auto image = std::static_pointer_cast<TAppDrawObjectImage>(CreateAppDrawObject_Image(asset, 200, 50));
    // Mode 0 and 0.3 differ from the -1 and 1.0 of a fresh object, so a copy that carried them
    // over would be noticed.
    image->DrawingMode = 0;
    image->ModePercent = 0.3f;
    image->ImageUrl = "a.png";
    auto copy = std::dynamic_pointer_cast<TAppDrawObjectImage>(image->Copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->image, asset);
    EXPECT_EQ(copy->ImageUrl, "a.png");
    // One check for both sizes: carried over, 200 and 50 would add up to 250.
    EXPECT_EQ(copy->width + copy->height, 0);
    EXPECT_EQ(copy->DrawingMode, -1);
    EXPECT_FLOAT_EQ(copy->ModePercent, 1.0f);

    auto avoCopy = std::dynamic_pointer_cast<TAppDrawObjectAVO>(cases[3].d->Copy());
    ASSERT_TRUE(avoCopy);
    EXPECT_EQ(avoCopy->avo, avo);

    // A text copy shares the laid-out lines and the class.
    texttest::FakeText fake;
    // The fake metrics must be in place before this call, because the text is laid out as it is
    // created. At one pixel per byte "aa bb" is 5 wide and doesn't fit the width of 3, so it
    // breaks into "aa" and "bb".
    auto text =
        std::static_pointer_cast<TAppDrawObjectText>(CreateAppDrawObject_Text("aa bb", 4, Class(1, 1, 0), 3, 9));
    auto textCopy = std::dynamic_pointer_cast<TAppDrawObjectText>(text->Copy());
    ASSERT_TRUE(textCopy);
    EXPECT_EQ(textCopy->Lines, text->Lines);
    EXPECT_EQ(textCopy->Class, text->Class);
    EXPECT_EQ(textCopy->Text, "aa bb");
    // The copy takes over the text itself but neither the line number 4 nor the width 3.
    EXPECT_EQ(textCopy->TextLine + textCopy->width, 0);

    // Free drops the references; the asset itself stays loaded for its other users.
    image->Free();
    EXPECT_EQ(image->image, nullptr);
    text->Free();
    EXPECT_TRUE(text->Lines.empty());
    EXPECT_EQ(text->Class, nullptr);
    // Forget earlier draw calls, so that anything found afterwards was drawn by the freed object.
    // Drawing after Free has to be quiet: there are no lines and no class left.
    Calls().clear();
    text->Draw(0, 0);
    EXPECT_TRUE(Calls().empty());
}

// ---------------------------------------------------------------------------------------------
// Text layout and placement

struct Placed {
    // One string and the position it was drawn at, after alignment, scale and rotation.
    std::string text;
    float x, y;
};

// Turns the calls recorded by the fake into Placed values, in the order they were drawn.
std::vector<Placed> Drawn() {
    std::vector<Placed> out;
    for (const auto& c : Calls()) out.push_back({c.text, c.x, c.y});
    return out;
}

// Compares what was drawn since the last Calls().clear() with the expected list, order included.
// The count is asserted first, since the loop indexes both lists; a failure there leaves only this
// helper, and the calling test goes on.
void ExpectPlaced(const std::vector<Placed>& want) {
    const auto got = Drawn();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << "line " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << want[i].text;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << want[i].text;
    }
}

// Every byte one pixel wide, every line 16 high; drawn at (10, 20), a point never drawn before.
TEST_F(DrawObjectTest, TextIsWrappedAndAlignedInItsBox) {
    texttest::FakeText fake;
    const std::string w120(120, 'x');
    struct Case {
        // The box size is given before scaling, while the wanted positions are final ones on the
        // screen.
        const char* what;
        int hAlign, vAlign;
        float vSpace;
        std::string text;
        int w, h;
        float scale;
        std::vector<Placed> want;
    };
    const std::vector<Case> cases = {
        {"centre, middle", 0, 0, 0, "aaaa bb", 200, 100, 1, {{"aaaa bb", 10 + 100 - 3.5f, 20 + 50 - 8}}},
        {"centre at scale 1", 0, 1, 0, w120, 200, 10, 1, {{w120, 10 + 40, 20}}},
        {"centre at scale 2", 0, 1, 0, w120, 200, 10, 2, {{w120, 10 + 80, 20}}},
        {"left, top, spaced", 1, 1, 4, "aaaa bbbb cc", 5, 10, 1, {{"aaaa", 10, 20}, {"bbbb", 10, 40}, {"cc", 10, 60}}},
        {"spacing scales", 1, 1, 4, "aaaa bbbb", 5, 10, 2, {{"aaaa", 10, 20}, {"bbbb", 10, 60}}},
        {"right, bottom, taller than the box", 2, 2, 0, "aaaa bb", 6, 20, 1, {{"aaaa", 12, 8}, {"bb", 14, 24}}},
        {"justified", 3, 1, 0, "aa bb", 10, 10, 1, {{"aa", 10, 20}, {"bb", 18, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the scale of the previous row before the next text is laid out.
        ResetDrawState();
        auto t = std::static_pointer_cast<TAppDrawObjectText>(
            CreateAppDrawObject_Text(c.text, 0, Class(c.hAlign, c.vAlign, c.vSpace), c.w, c.h));
        // The scale changes only after the text has been laid out, so the line breaks are those of
        // scale 1 and the scale acts on the placement alone.
        SetScale(c.scale, c.scale);
        Calls().clear();
        t->Draw(10, 20);
        ExpectPlaced(c.want);
        // Upright plain drawing notes where the last line ends; justified drawing never does.
        const std::string& last = c.want.back().text;
        // The end is measured from the start of the last line and before scaling: "bb" drawn at x
        // = 14 gives 2, and the 120 bytes drawn at scale 2 give 120.
        EXPECT_FLOAT_EQ(t->GetTextEndX(), c.hAlign == 3 ? 0.0f : static_cast<float>(last.size()));
    }
}

TEST_F(DrawObjectTest, TextAtRestSnapsToWholePixelsAndRotatedTextUsesPolarOffsets) {
    texttest::FakeText fake;
    auto t =
        std::static_pointer_cast<TAppDrawObjectText>(CreateAppDrawObject_Text("aaaa bbbb", 0, Class(1, 1, 4), 5, 10));
    // The first two draws share one point, so the second counts as at rest. The third changes only
    // x, which is enough to count as moved: its y stays at 20.5 instead of snapping to 20.
    t->Draw(10.5f, 20.5f);
    t->Draw(10.5f, 20.5f);
    t->Draw(30.25f, 20.5f);
    ExpectPlaced({{"aaaa", 10.5f, 20.5f},
                  {"bbbb", 10.5f, 40.5f},  // moved: as given
                  {"aaaa", 10, 20},
                  {"bbbb", 10, 40},  // at rest: whole pixels
                  {"aaaa", 30.25f, 20.5f},
                  {"bbbb", 30.25f, 40.5f}});

    // Turned by 90 degrees at scale 2: the second line, 20 below the first, lands 40 to the left.
    t->TextEndX = -1;
    // The marker -1 is not an end that drawing can measure here, so finding it unchanged
    // afterwards proves that the rotated draw left the field alone.
    SetRotation(90);
    SetScale(2, 2);
    Calls().clear();
    t->Draw(100, 100);
    const auto got = Drawn();
    ASSERT_EQ(got.size(), 2u);
    // The first line has no offset from the drawing point, so neither the turn nor the scale moves
    // it. Only the second line shows the rotation.
    EXPECT_NEAR(got[0].x, 100, 1e-3);
    EXPECT_NEAR(got[0].y, 100, 1e-3);
    EXPECT_NEAR(got[1].x, 60, 1e-3);
    EXPECT_NEAR(got[1].y, 100, 1e-3);
    EXPECT_FLOAT_EQ(t->GetTextEndX(), -1) << "not updated under a rotation";
}

// ---------------------------------------------------------------------------------------------
// Loading texts

TEST_F(DrawObjectTest, NumberedLinesComeFromTheScreenBeingLoadedAndNeverFromAStaleOne) {
    texttest::FakeText fake;
    // The id is in capitals while the block below asks for "title", so the lookup has to ignore
    // case.
    auto named = std::make_shared<TTextClass>();
    named->id = "TITLE";
    AppClassManager::AddTextClass(named);

    // The two screens have different texts for the same line number, so the loaded text tells
    // which screen it was read from.
    TAppScreen first, second;
    first.TxtFile = Texts({"A1", "A2", "A3"});
    second.TxtFile = Texts({"B1", "B2", "B3"});
    // The block holds both a line number and a literal text. "ignored" must not show up, because a
    // line number takes precedence over "Text".
    auto numbered = CreateBlockFile("DrawObject");
    AddIntToBlock(numbered, "Type", 3);
    AddIntToBlock(numbered, "Dimensions", 50);
    AddIntToBlock(numbered, "Dimensions", 20, 1);
    AddIntToBlock(numbered, "TextLine", 3);
    AddStringToBlock(numbered, "Text", "ignored");
    AddStringToBlock(numbered, "Class", "title");

    TGameObject onFirst, loose;
    onFirst.Screen = &first;
    // CurrScreen is still null here, so the owner's screen is the only place the line can come
    // from.
    auto fromOwner = std::static_pointer_cast<TAppDrawObjectText>(LoadAppDrawObject(numbered, &onFirst));
    EXPECT_EQ(fromOwner->Text, "A3");
    EXPECT_EQ(fromOwner->TextLine, 3);
    EXPECT_EQ(fromOwner->Class, named);
    EXPECT_EQ(fromOwner->Lines.size(), 1u) << "laid out";
    EXPECT_EQ(TAppDrawObjectText::Screen, nullptr) << "the owner's screen is not left behind";

    // The next object, whose owner has no screen yet, reads the screen being loaded.
    TAppDrawObject::CurrScreen = &second;
    // "A3" here would mean that the screen of the previously loaded object was still in use.
    EXPECT_EQ(std::static_pointer_cast<TAppDrawObjectText>(LoadAppDrawObject(numbered, &loose))->Text, "B3");

    // No screen at all: a warning, and the text stays as it was.
    TAppDrawObject::CurrScreen = nullptr;
    // Capturing starts right before the load, because the output is compared as a whole and any
    // earlier message would break the match.
    testsupport::CaptureOutput();
    auto orphan = std::static_pointer_cast<TAppDrawObjectText>(LoadAppDrawObject(numbered, &loose));
    EXPECT_EQ(testsupport::CapturedOutput(), "WARNING Couldn't find text reference for TAppDrawObjectText!\n");
    EXPECT_EQ(orphan->Text, "");

    // A line past the end is empty; no TextLine reads "Text"; an unknown or missing class is the
    // default one.
    TAppDrawObject::CurrScreen = &second;
    AddIntToBlock(numbered, "TextLine", 9);
    EXPECT_EQ(std::static_pointer_cast<TAppDrawObjectText>(LoadAppDrawObject(numbered, &loose))->Text, "");
    auto plain = CreateBlockFile("DrawObject");
    AddIntToBlock(plain, "Type", 3);
    AddStringToBlock(plain, "Text", "hello");
    AddStringToBlock(plain, "Class", "nothing");
    auto plainText = std::static_pointer_cast<TAppDrawObjectText>(LoadAppDrawObject(plain, &loose));
    EXPECT_EQ(plainText->Text, "hello");
    EXPECT_EQ(plainText->Class, TTextClass::DefaultClass);

    // Saved: the line number wins over the text; the class by its id.
    auto parent = CreateBlockFile("Objects");
    // This object has both the text "A3" and line number 3. Only the number is written, so a later
    // load takes the text from its screen's file again.
    fromOwner->Save(parent);
    TBlockFilePtr saved = GetBlockFile(parent, "DrawObject");
    EXPECT_EQ(GetBFInt(saved, "TextLine"), 3);
    EXPECT_EQ(isBFEntry(saved, "Text"), 0);
    // The id of the class that was found is written, not the spelling "title" used in the block it
    // was loaded from.
    EXPECT_EQ(GetBFString(saved, "Class"), "TITLE");
    auto parent2 = CreateBlockFile("Objects");
    plainText->Save(parent2);
    EXPECT_EQ(GetBFString(GetBlockFile(parent2, "DrawObject"), "Text"), "hello");
    EXPECT_EQ(isBFEntry(GetBlockFile(parent2, "DrawObject"), "TextLine"), 0);
}

// ---------------------------------------------------------------------------------------------
// Real frames

TEST_F(DrawObjectTest, KindsDrawInARealFrame) {
    // A fatal failure inside the helper ends only the helper. The macro stops this test too, since
    // nothing below works without a window.
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenWindowAtLeast(400, 300));
    // The font comes from the source tree, so the result doesn't depend on the fonts installed on
    // the machine.
    SetDefaultFontPath(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf");
    SetClsColor(0, 0, 0);
    ResetDrawState();
    Cls();

    SetColor(0, 255, 0);
    // Covers columns 20 to 49 and rows 20 to 39, the limits that the pixel checks below use.
    CreateAppDrawObject_Rect(30, 20)->Draw(20, 20);
    CreateAppDrawObject_Image(nullptr, 30, 20)->Draw(100, 20);  // no asset: nothing, no placeholder
    SetColor(255, 255, 255);
    auto font = LoadImageFont(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf", 24);
    ASSERT_TRUE(font);
    auto cls = Class(0, 0, 0);
    cls->Font = font;
    SetImageFont(nullptr);  // laid out in the class's font whatever font is current
    auto text = std::static_pointer_cast<TAppDrawObjectText>(CreateAppDrawObject_Text("Hello there", 0, cls, 300, 60));
    text->Draw(200, 200);
    // Read the pixels back once, after all drawing is done. The checks below work on this copy, so
    // resetting the draw state next doesn't affect them.
    auto frame = GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight());
    ResetDrawState();
    SetImageFont(nullptr);

    // Masks off the top byte, the alpha, so colours compare as plain 0xRRGGBB values.
    auto rgb = [&](int x, int y) { return frame->ReadPixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(20, 20), 0x00FF00);
    // The last pixel inside the rectangle: 20 + 30 - 1 = 49 and 20 + 20 - 1 = 39. Column 50 is the
    // first one outside and has to be black.
    EXPECT_EQ(rgb(49, 39), 0x00FF00);
    EXPECT_EQ(rgb(50, 20), 0);
    // The area reaches at least 10 pixels beyond the image's 30 x 20 box at (100, 20) on each
    // side. ASSERT stops at the first lit pixel instead of reporting each of them.
    for (int y = 10; y < 60; ++y)
        for (int x = 90; x < 200; ++x) ASSERT_EQ(rgb(x, y), 0) << "drawn at " << x << ", " << y;

    // The text is centred in its 300 x 60 box: lit pixels only inside it, on both sides of the
    // box's centre line, and the same distance in from either edge.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    // Scans 10 pixels past the box on each side, so text that spills out is found as well. A pixel
    // counts as lit when its green is above 128, which leaves out the faint edges of smoothed
    // glyphs.
    for (int y = 190; y < 270; ++y)
        for (int x = 190; x < 510; ++x)
            if (((frame->ReadPixel(x, y) >> 8) & 255) > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX keeps its starting value of -1 when no pixel was lit, and the limits below would then
    // mean nothing.
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_GT(minX, 200);
    EXPECT_LT(maxX, 500);
    // Compares the left margin, minX - 200, with the right one, 499 - maxX. Up to 6 pixels of
    // difference are allowed, as glyphs don't fill their advance widths evenly.
    EXPECT_NEAR((minX - 200) - (500 - 1 - maxX), 0, 6);
    EXPECT_LT(minY, 230);
    EXPECT_GT(maxY, 230);
    EXPECT_GT(minY, 200);
    EXPECT_LT(maxY, 260);
}

}  // namespace
