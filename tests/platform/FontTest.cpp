// Image fonts: loading, measuring and drawing text in a real headless frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Strings.h"
#include "support/Pixels.h"
#include "support/CapturedOutput.h"
#include "support/TestSupport.h"

namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::OpenWideWindow());
        ResetDrawState();
        ResetFonts();
        SetDefaultFontPath(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf");
        // The fonts alone: a character a font lacks is its missing-glyph box (fallback fonts of
        // the desktop are TextShapingTest's).
        SetFallbackFontFiles({});
        SetClsColor(0, 0, 0);
        Cls();
    }
    void TearDown() override {
        UseDesktopFallbackFonts();
        SetFontAtlasLimit(0);
        ResetFonts();
        ResetDrawState();
    }
};

// The bounding box of the pixels brighter than black in the given window rectangle.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box LitBox(int x, int y, int w, int h) {
    auto p = GrabPixmap(x, y, w, h);
    Box box;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if ((p->ReadPixel(px, py) & 0xFFFFFF) != 0) {
                box.left = std::min(box.left, x + px);
                box.right = std::max(box.right, x + px);
                box.top = std::min(box.top, y + py);
                box.bottom = std::max(box.bottom, y + py);
            }
    return box;
}

TEST_F(FontTest, DefaultFontDrawsInsideItsMeasuredBox) {
    ASSERT_TRUE(GetImageFont());
    int w = TextWidth("Hello"), h = TextHeight("Hello");
    EXPECT_GT(w, 0);
    EXPECT_GE(h, kDefaultFontSize);
    EXPECT_LT(TextWidth("Hell"), w);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextHeight("x"), h);  // the line height, whatever the text

    DrawText("Hello", 100, 100);
    Box box = LitBox(80, 80, w + 40, h + 40);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, 100);
    EXPECT_GE(box.top, 100);
    EXPECT_LT(box.right, 100 + w + 1);
    EXPECT_LT(box.bottom, 100 + h);
}

TEST_F(FontTest, TextFollowsColourScaleAndHandle) {
    int w = TextWidth("MMM"), h = TextHeight("MMM");
    SetColor(0, 255, 0);
    SetScale(2, 2);
    SetHandle(static_cast<float>(w), 0);  // right-aligned on the draw point
    DrawText("MMM", 600, 300);
    Box box = LitBox(600 - 2 * w - 20, 290, 2 * w + 40, 2 * h + 20);
    ASSERT_FALSE(box.empty());
    EXPECT_LE(box.right, 600);
    EXPECT_GT(box.right - box.left, w + w / 2);  // twice as wide as at scale 1
    auto p = GrabPixmap(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
    bool onlyGreen = true;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            int v = p->ReadPixel(x, y);
            if (((v >> 16) & 255) != 0 || (v & 255) != 0) onlyGreen = false;
        }
    EXPECT_TRUE(onlyGreen);
}

TEST_F(FontTest, LoadedFontsHaveTheirOwnSizeAndStyle) {
    std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, 40, SMOOTHFONT);
    auto bold = LoadImageFont(path, 40, SMOOTHFONT | BOLDFONT);
    ASSERT_TRUE(big);
    ASSERT_TRUE(bold);
    SetImageFont(big);
    EXPECT_EQ(GetImageFont(), big);
    int bigWidth = TextWidth("Quilt");
    EXPECT_GE(TextHeight("Quilt"), 40);
    SetImageFont(bold);
    EXPECT_GT(TextWidth("Quilt"), bigWidth);
    SetImageFont(nullptr);
    EXPECT_LT(TextWidth("Quilt"), bigWidth);

    // Text in UTF-8, and a character the font lacks, still advance.
    SetImageFont(big);
    EXPECT_GT(TextWidth("é"), 0);
    EXPECT_GT(TextWidth("\xF0\x9F\x80\x80"), 0);
    DrawText("Zoë", 50, 400);
    EXPECT_FALSE(LitBox(40, 390, 200, 80).empty());
}

bool SamePixels(const TPixmapPtr& a, const TPixmapPtr& b) {
    return a && b && a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

// The whole view cleared, the draw state reset, and stripes of three colours over the 1000 x 700
// pixels at its top left: a pixel that a glyph's transparent ones changed shows.
void DrawStripes() {
    ResetDrawState();
    SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
    Cls();
    for (int x = 0; x < 1000; x += 12) {
        SetColor(x % 36 == 0 ? 200 : 40, x % 36 == 12 ? 180 : 60, 90);
        DrawRect(static_cast<float>(x), 0, 12, 700);
    }
}

// The descriptors the process has open.
int OpenDescriptors() {
    const auto fds = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<int>(std::distance(std::filesystem::begin(fds), std::filesystem::end(fds)));
}

TEST_F(FontTest, AFontFileIsOpenedOnceForAllItsSizesAndReadAsItsGlyphsAreNeeded) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("Font.ttf"),
                                testsupport::ReadFileBytes(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf"));
    const int before = OpenDescriptors();
    {
        auto small = LoadImageFont(dir.file("Font.ttf"), 14);
        auto big = LoadImageFont(dir.file("FONT.TTF"), 40, SMOOTHFONT | BOLDFONT);  // the same file
        ASSERT_TRUE(small && big);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        SetImageFont(big);
        const int width = TextWidth("Quilt");
        EXPECT_GT(width, 40);
        // The file cut short under the game: the glyphs read already stay, those not read yet
        // come out empty, and nothing fails.
        std::filesystem::resize_file(dir.file("Font.ttf"), 4096);
        EXPECT_EQ(TextWidth("Quilt"), width);
        TextWidth("WXYZ#&");
        DrawText("Quilt WXYZ", 10, 10);
        SetImageFont(nullptr);
    }
    // Closed with the last font of it.
    EXPECT_EQ(OpenDescriptors(), before);
}

// The glyph atlas holds at most its pages, whatever is drawn: 10,000 distinct characters at the
// largest size, every one drawn where it shows (most of them ones the font lacks, which all share
// the missing-glyph box's one cell), and ordinary text drawn between them still draws as it drew
// on an empty atlas. Measuring draws nothing into it.
TEST_F(FontTest, TheGlyphAtlasStaysWithinItsPagesWhateverIsDrawn) {
    SetFontAtlasLimit(0);
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, kMaxFontSize, SMOOTHFONT);
    auto small = LoadImageFont(path, 24, SMOOTHFONT);
    ASSERT_TRUE(big && small);
    const int64_t bound = int64_t(kGlyphAtlasPages) * kGlyphPageSide * kGlyphPageSide;
    const auto drawOrdinary = [&] {
        SetClsColor(0, 0, 0);
        SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
        Cls();
        SetImageFont(small);
        DrawText("Play Options Players Exit 0123456789 éàü", 20, 600);
        return GrabPixmap(0, 590, 800, 60);
    };
    const TPixmapPtr reference = drawOrdinary();

    // Measured only: no cell taken.
    SetImageFont(big);
    std::string all;
    for (char32_t c = 0x4E00; c < 0x4E00 + 1000; ++c) all += Utf32ToUtf8(std::u32string(1, c));
    EXPECT_GT(TextWidth(all), 0);
    const int cellsBefore = GlyphAtlasUse().cells;
    // A thousand characters the font lacks: one cell for all.
    DrawText(all.substr(0, 3 * 40), 0, 0);
    EXPECT_EQ(GlyphAtlasUse().cells, cellsBefore + 1);

    int drawn = 0, mostPages = 0;
    int64_t mostPixels = 0;
    for (char32_t c = 0x21; drawn < 10000; ++c) {
        if (c >= 0x7F && c < 0xA0) continue;
        if (c >= 0xD800 && c < 0xE000) continue;
        SetImageFont(big);
        DrawText(Utf32ToUtf8(std::u32string(1, c)), 100, 100);
        ++drawn;
        const TGlyphAtlasUse use = GlyphAtlasUse();
        mostPages = std::max(mostPages, use.pages);
        mostPixels = std::max(mostPixels, use.pixels);
        if (drawn % 1000 == 0) {
            EXPECT_TRUE(SamePixels(drawOrdinary(), reference)) << drawn;
        }
    }
    EXPECT_LE(mostPages, kGlyphAtlasPages);
    EXPECT_LE(mostPixels, bound);
    EXPECT_EQ(mostPages, kGlyphAtlasPages);  // it did fill
    // (and the glyphs given back too soon, each drawn from its own texture: the missing-glyph box)
    EXPECT_LE(TextureMemory().glyphPixels, 4 * bound + kGlyphSpillPixels);
    EXPECT_TRUE(SamePixels(drawOrdinary(), reference));
}

// A large glyph with wide empty room inside is drawn in the pieces that hold its drawn pixels, and
// looks exactly as drawn whole: at one texel a pixel and scaled (filtered), through the atlas and
// as a texture of its own, in every blend that takes pieces, over a background that shows any
// pixel changed (turned text, drawn whole, too); a small glyph and a full one are drawn whole.
TEST_F(FontTest, ALargeGlyphDrawnInPiecesLooksAsDrawnWhole) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, kMaxFontSize, SMOOTHFONT);
    auto small = LoadImageFont(path, 24, SMOOTHFONT);
    ASSERT_TRUE(big && small);

    // The missing-glyph box and a ring: in a few pieces holding every drawn pixel, well under
    // their box.
    for (char32_t c : {char32_t(0x4E00), char32_t('O')}) {
        const TGlyphDrawing drawing = big->Drawing(c);
        const std::vector<TGlyphPiece> pieces = GlyphPieces(drawing);
        ASSERT_FALSE(pieces.empty()) << static_cast<uint32_t>(c);
        int64_t area = 0;
        for (const TGlyphPiece& p : pieces) area += int64_t(p.x1 - p.x0) * (p.y1 - p.y0);
        EXPECT_LT(area, int64_t(drawing.width) * drawing.height * 3 / 5);
        for (int y = 0; y < drawing.height; ++y)
            for (int x = 0; x < drawing.width; ++x) {
                if (drawing.coverage[size_t(y) * size_t(drawing.width) + size_t(x)] == 0) continue;
                const bool held = std::any_of(pieces.begin(), pieces.end(), [&](const TGlyphPiece& p) {
                    return x >= p.x0 + (p.x0 > 0 ? 2 : 0) && x < p.x1 - (p.x1 < drawing.width ? 2 : 0) && y >= p.y0 &&
                           y < p.y1;
                });
                ASSERT_TRUE(held) << static_cast<uint32_t>(c) << " at " << x << "," << y;
            }
    }
    // Drawn whole: a small glyph, and a large one that fills its box.
    EXPECT_TRUE(GlyphPieces(small->Drawing(0x4E00)).empty());
    EXPECT_TRUE(GlyphPieces(big->Drawing('I')).empty());

    const struct {
        float scale, degrees;
        int blend;
        bool direct;
    } cases[] = {
        {1.0f, 0.0f, ALPHABLEND, false},   {1.7f, 0.0f, ALPHABLEND, false}, {0.6f, 23.0f, ALPHABLEND, false},
        {1.3f, -31.0f, LIGHTBLEND, false}, {1.0f, 0.0f, MASKBLEND, false},  {1.4f, 0.0f, ALPHABLEND, true},
        {1.4f, 12.0f, ALPHABLEND, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.degrees << " degrees, blend " << c.blend
                                        << (c.direct ? ", direct" : ""));
        const auto draw = [&](bool whole, const std::string& text) {
            SetLargeGlyphsWhole(whole);
            SetDirectDrawing(c.direct);
            DrawStripes();
            SetImageFont(big);
            SetBlend(c.blend);
            SetScale(c.scale, c.scale);
            SetRotation(c.degrees);
            SetColor(250, 210, 30);
            SetAlpha(0.8f);
            DrawText(text, 120.5f, 150.25f);
            ResetDrawState();
            TPixmapPtr shown = GrabPixmap(0, 0, 1000, 700);
            SetDirectDrawing(false);
            SetLargeGlyphsWhole(false);
            return shown;
        };
        const TPixmapPtr whole = draw(true, "O\u4E00@");
        EXPECT_FALSE(SamePixels(whole, draw(true, "")));  // the glyphs show
        const TPixmapPtr pieces = draw(false, "O\u4E00@");
        EXPECT_TRUE(SamePixels(pieces, whole));
    }
}

// A text's outline drawn in one layer (DrawTextOutline) looks as the text drawn four times at the
// one-pixel diagonals, in the same colour, at full alpha (within a step of rounding, the four
// draws rounding at each); where the atlas has no free room for an outline cell, each glyph is
// drawn four times instead, and away from full alpha, a scale or another blend the four draws are
// the draws themselves. Large glyphs (drawn in pieces, the outline's pieces too), the
// missing-glyph box and small text, over stripes that show any pixel changed.
TEST_F(FontTest, AnOutlineInOneLayerLooksAsFourDraws) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, 128, SMOOTHFONT);
    auto small = LoadImageFont(path, 18, SMOOTHFONT);
    ASSERT_TRUE(big && small);
    const struct {
        float alpha, scale;
        int blend;
        int atlasSide;  // 0: the default atlas; else one page this side, which a large glyph fills
    } cases[] = {
        {1.0f, 1.0f, ALPHABLEND, 0}, {1.0f, 1.0f, ALPHABLEND, 128}, {0.6f, 1.0f, ALPHABLEND, 0},
        {1.0f, 1.5f, ALPHABLEND, 0}, {1.0f, 1.0f, LIGHTBLEND, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << ", scale " << c.scale << ", blend " << c.blend
                                        << ", atlas side " << c.atlasSide);
        const auto draw = [&](bool oneLayer) {
            SetFontAtlasLimit(c.atlasSide, c.atlasSide ? 1 : 0);
            DrawStripes();
            SetBlend(c.blend);
            SetScale(c.scale, c.scale);
            SetColor(250, 210, 30);
            SetAlpha(c.alpha);
            const auto outline = [&](const std::string& text, float x, float y) {
                if (oneLayer) return DrawTextOutline(text, x, y);
                for (const float dy : {-1.0f, 1.0f})
                    for (const float dx : {-1.0f, 1.0f}) DrawText(text, x + dx, y + dy);
            };
            SetImageFont(big);
            outline("Og\u4E00", 40, 60);
            if (c.atlasSide == 0) {
                SetImageFont(small);
                outline("Quilt the kingdom, 0123!", 60, 400);
            }
            ResetDrawState();
            return GrabPixmap(0, 0, 1000, 700);
        };
        const TPixmapPtr four = draw(false), one = draw(true);
        EXPECT_LE(testsupport::MostApart(four, one), 2);
        const bool exact = c.alpha < 1.0f || c.scale != 1.0f || c.blend != ALPHABLEND;
        if (exact) {
            EXPECT_TRUE(SamePixels(four, one));
        }
    }
    // The outlines took cells of their own in the default atlas.
    SetFontAtlasLimit(0);
    ResetDrawState();
    SetImageFont(big);
    DrawText("O", 40, 60);
    const int glyphsOnly = GlyphAtlasUse().cells;
    DrawTextOutline("O", 40, 60);
    EXPECT_EQ(GlyphAtlasUse().cells, glyphsOnly + 1);
}

// Large text with a shadow and an outline drawn as one picture of the line (DrawTextLayers) looks
// as its three layers drawn one by one (within three steps of rounding: the layers round at each
// of their blends, six with an outline at less than full alpha), over stripes that show any pixel
// changed; made once and drawn again from the picture.
// Smaller text, a scale, a turn, another blend and a shadow between pixels are left to the layers.
TEST_F(FontTest, LargeTextsLayersDrawnAsOnePictureLookAsTheLayers) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, 128, SMOOTHFONT);
    auto largest = LoadImageFont(path, kMaxFontSize, SMOOTHFONT);
    auto small = LoadImageFont(path, 42, SMOOTHFONT);
    ASSERT_TRUE(big && largest && small);
    TTextLayers layers;
    layers.shadowAlpha = 0.5f, layers.shadowX = 1.0f, layers.shadowY = 2.0f;
    layers.outlineR = 38, layers.outlineG = 66, layers.outlineB = 110, layers.outlineAlpha = 1.0f;
    layers.r = 255, layers.g = 250, layers.b = 240, layers.alpha = 1.0f;
    TTextLayers faded = layers;
    faded.shadowAlpha = 0.3f, faded.outlineAlpha = 0.6f, faded.alpha = 0.6f;
    TTextLayers noShadow = layers;
    noShadow.shadowAlpha = 0.0f;
    const struct {
        const char* name;
        TImageFontPtr font;
        TTextLayers layers;
        float scale, degrees;
        int blend;
        bool asOne;  // drawn as one picture
    } cases[] = {
        {"128", big, layers, 1.0f, 0.0f, ALPHABLEND, true},
        {"128 faded", big, faded, 1.0f, 0.0f, ALPHABLEND, true},
        {"128 no shadow", big, noShadow, 1.0f, 0.0f, ALPHABLEND, true},
        {"256", largest, layers, 1.0f, 0.0f, ALPHABLEND, true},
        {"42", small, layers, 1.0f, 0.0f, ALPHABLEND, false},
        {"128 scaled", big, layers, 1.5f, 0.0f, ALPHABLEND, false},
        {"128 turned", big, layers, 1.0f, 10.0f, ALPHABLEND, false},
        {"128 light", big, layers, 1.0f, 0.0f, LIGHTBLEND, false},
        {"128 shadow between pixels", big,
         [&] {
             TTextLayers half = layers;
             half.shadowX = 1.5f;
             return half;
         }(),
         1.0f, 0.0f, ALPHABLEND, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines of the cases before, drawn two frames ago, give their room to this case's.
        Flip(0);
        Flip(0);
        const auto draw = [&](bool asOne) {
            DrawStripes();
            SetImageFont(c.font);
            SetBlend(c.blend);
            SetScale(c.scale, c.scale);
            SetRotation(c.degrees);
            bool drawnAsOne = false;
            for (const float y : {60.0f, 400.0f}) {
                // (At 256 pixels a line of ten letters would take most of the room.)
                const std::string text = y > 100 ? "\u0416\u0417\u0418" : c.font == largest ? "0g!" : "Quilt, 0g!";
                if (asOne) {
                    drawnAsOne = DrawTextLayers(text, 40.0f, y, c.layers);
                    if (drawnAsOne) continue;
                }
                SetColor(c.layers.shadowR, c.layers.shadowG, c.layers.shadowB);
                SetAlpha(c.layers.shadowAlpha);
                DrawText(text, 40.0f + c.layers.shadowX, y + c.layers.shadowY);
                SetColor(c.layers.outlineR, c.layers.outlineG, c.layers.outlineB);
                SetAlpha(c.layers.outlineAlpha);
                DrawTextOutline(text, 40.0f, y);
                SetColor(c.layers.r, c.layers.g, c.layers.b);
                SetAlpha(c.layers.alpha);
                DrawText(text, 40.0f, y);
            }
            ResetDrawState();
            EXPECT_EQ(drawnAsOne, asOne && c.asOne);
            return GrabPixmap(0, 0, 1000, 700);
        };
        const TPixmapPtr inLayers = draw(false);
        const int64_t before = LayeredTextPixels();
        const TPixmapPtr asOne = draw(true);
        EXPECT_LE(testsupport::MostApart(inLayers, asOne), 3);
        if (!c.asOne) {
            EXPECT_TRUE(SamePixels(inLayers, asOne));
            EXPECT_EQ(LayeredTextPixels(), before);
            continue;
        }
        // Made once: the same pictures drawn again, nothing more kept.
        const int64_t kept = LayeredTextPixels();
        EXPECT_GT(kept, before);
        EXPECT_TRUE(SamePixels(asOne, draw(true)));
        EXPECT_EQ(LayeredTextPixels(), kept);
    }
}

// The line pictures stay within the budget of glyphs beyond the atlas, which counts them: a line
// whose picture alone would pass it is drawn in layers, and so is one that finds the room taken by
// lines drawn in the same frame; a line drawn no more gives its room to the next.
TEST_F(FontTest, LinePicturesStayWithinTheirRoom) {
    auto font = LoadImageFont(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf", kMaxFontSize, SMOOTHFONT);
    ASSERT_TRUE(font);
    SetImageFont(font);
    TTextLayers layers;
    layers.outlineAlpha = 1.0f;
    // A W of 256 pixels is about 250 x 190 pixels: 40 of them pass the room.
    EXPECT_FALSE(DrawTextLayers(std::string(40, 'W'), 0, 0, layers));
    EXPECT_EQ(LayeredTextPixels(), 0);
    ASSERT_TRUE(DrawTextLayers("WW", 0, 0, layers));
    const int64_t two = LayeredTextPixels();
    EXPECT_GT(two, 0);
    // Lines drawn in one frame until the room is full: the next is drawn in layers.
    int drawn = 1;
    std::string text = "WW";
    while (drawn < 64 && DrawTextLayers(text += "W", 0, 0, layers)) ++drawn;
    ASSERT_LT(drawn, 64);
    EXPECT_LE(LayeredTextPixels(), kGlyphSpillPixels);
    EXPECT_EQ(GlyphAtlasUse().spilledPixels, LayeredTextPixels());
    EXPECT_FALSE(DrawTextLayers(text, 0, 0, layers));  // told at once, without making it again
    // Two frames later the lines not drawn since give their room back.
    Flip(0);
    Flip(0);
    EXPECT_TRUE(DrawTextLayers(text, 0, 0, layers));
    EXPECT_LE(LayeredTextPixels(), kGlyphSpillPixels);
    font.reset();
    ResetFonts();
    EXPECT_EQ(LayeredTextPixels(), 0);  // a font let go takes its pictures with it
}

// An outline that finds no free room in a full atlas is made once, in a texture of its own counted
// with the glyphs beyond the atlas: alike in every frame, no cell taken and nothing made again.
// Drawn as the glyph four times it cost four layers of the glyph's pixels in every frame.
TEST_F(FontTest, AnOutlineWithoutRoomInTheAtlasIsMadeOnceBesideIt) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, 128, SMOOTHFONT);
    ASSERT_TRUE(big);
    SetFontAtlasLimit(512, 1);
    const auto frame = [&](bool outline) {
        SetClsColor(0, 0, 0);
        Cls();
        ResetDrawState();
        SetImageFont(big);
        if (outline) DrawTextOutline("9", 40, 60);
        else DrawText("9", 40, 60);
        return LitBox(0, 0, 400, 300);
    };
    // The page filled with letters, "9" the last.
    SetImageFont(big);
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabdfghk0123456789"; *c; ++c) DrawText(std::string(1, *c), 40, 60);
    ASSERT_EQ(GlyphAtlasUse().pixels, 512 * 512);
    const TGlyphAtlasUse full = GlyphAtlasUse();
    const Box glyph = frame(false);
    const TGlyphAtlasUse made = (frame(true), GlyphAtlasUse());
    EXPECT_GT(made.spilledPixels, full.spilledPixels);
    for (int n = 0; n < 3; ++n) {
        const Box outline = frame(true);
        EXPECT_EQ(outline.left, glyph.left - 1);
        EXPECT_EQ(outline.right, glyph.right + 1);
        EXPECT_EQ(outline.top, glyph.top - 1);
        EXPECT_EQ(outline.bottom, glyph.bottom + 1);
        const TGlyphAtlasUse now = GlyphAtlasUse();
        EXPECT_EQ(now.cells, full.cells);
        EXPECT_EQ(now.placements, made.placements);
        EXPECT_EQ(now.spilledPixels, made.spilledPixels);
    }
}

// Outlines beyond the atlas never keep a glyph from being drawn: with the budget beyond the atlas
// full of glyphs and outlines, a glyph that needs room there takes it from the outlines (drawn as
// the glyph four times from then on), so every frame draws what room for all would have drawn.
// With the outlines holding that room, letters went undrawn.
TEST_F(FontTest, GlyphsBeyondTheAtlasTakeTheOutlinesRoomThere) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, kMaxFontSize, SMOOTHFONT);
    ASSERT_TRUE(big);
    // Two lines of five letters of the largest size: a page of 256 holds one; the budget beyond the
    // atlas all ten but not their outlines too.
    const std::string lines[] = {"ABDEG", "HKMNO"};
    const auto frame = [&] {
        SetClsColor(0, 0, 0);
        Cls();
        ResetDrawState();
        SetImageFont(big);
        SetColor(250, 210, 30);
        for (int k = 0; k < 2; ++k) DrawTextOutline(lines[k], 2, 2.0f + 300.0f * static_cast<float>(k));
        SetColor(40, 90, 250);
        for (int k = 0; k < 2; ++k) DrawText(lines[k], 2, 2.0f + 300.0f * static_cast<float>(k));
        TPixmapPtr shown = GrabPixmap(0, 0, 1366, 640);
        Flip(0);
        return shown;
    };
    SetFontAtlasLimit(0, 8);
    const TPixmapPtr reference = frame();
    SetFontAtlasLimit(256, 1);
    testsupport::CaptureOutput();
    for (int n = 0; n < 8; ++n) frame();
    const TGlyphAtlasUse settled = GlyphAtlasUse();
    EXPECT_LE(settled.spilledPixels, kGlyphSpillPixels);
    for (int n = 0; n < 3; ++n) EXPECT_LE(testsupport::MostApart(frame(), reference), 2) << n;
    EXPECT_EQ(GlyphAtlasUse().placements, settled.placements) << "a glyph was drawn anew";
    EXPECT_EQ(testsupport::CapturedOutput().find("some are not drawn"), std::string::npos);
}

// Line pictures never keep a letter from being drawn: with the budget beyond the atlas full of
// them, glyphs that the atlas cannot hold take their room (the lines are drawn in layers again).
TEST_F(FontTest, GlyphsBeyondTheAtlasTakeTheLinePicturesRoom) {
    auto big = LoadImageFont(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf", kMaxFontSize, SMOOTHFONT);
    ASSERT_TRUE(big);
    SetImageFont(big);
    TTextLayers layers;
    layers.outlineAlpha = 1.0f;
    std::string text = "W";
    while (DrawTextLayers(text += "W", 0, 400, layers)) {
    }
    const int64_t held = LayeredTextPixels();
    ASSERT_GT(held, kGlyphSpillPixels / 2);
    // Five letters of the largest size, which a page of 256 holds one of, in every frame.
    SetFontAtlasLimit(256, 1);
    testsupport::CaptureOutput();
    for (int n = 0; n < 8; ++n) {
        Cls();
        DrawText("ABDEG", 2, 2);
        Flip(0);
    }
    EXPECT_LT(LayeredTextPixels(), held);
    EXPECT_GT(GlyphAtlasUse().spilledPixels, LayeredTextPixels());
    EXPECT_LE(GlyphAtlasUse().spilledPixels, kGlyphSpillPixels);
    EXPECT_EQ(testsupport::CapturedOutput().find("some are not drawn"), std::string::npos);
}

// More glyphs drawn in every frame than the atlas holds: after a few frames giving cells back to
// each other, the glyphs given back twice running are drawn from textures of their own, made once;
// every frame after that draws the same pixels as with room for all, without a glyph drawn anew.
// Glyphs that fit are never drawn so, however often a frame draws them.
TEST_F(FontTest, GlyphsDrawnTogetherBeyondTheAtlasAreMadeOnce) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, kMaxFontSize, SMOOTHFONT);
    ASSERT_TRUE(big);
    // A page of 512 holds four glyphs of the largest size at most: eight do not fit, two do.
    for (const std::string text : {"ABCDEFGH", "AB"}) {
        SCOPED_TRACE(text);
        const bool over = text.size() > 4;
        const size_t half = text.size() / 2;
        const auto frame = [&] {
            SetClsColor(0, 0, 0);
            Cls();
            ResetDrawState();
            SetImageFont(big);
            DrawText(text.substr(0, half), 0, 0);
            DrawText(text.substr(half), 0, 280);
            return GrabPixmap(0, 0, 800, 560);
        };
        SetFontAtlasLimit(0, 8);
        const TPixmapPtr reference = frame();
        const int64_t before = GlyphAtlasUse().spilledPixels;
        SetFontAtlasLimit(512, 1);
        for (int n = 0; n < 4; ++n) frame();
        const TGlyphAtlasUse settled = GlyphAtlasUse();
        EXPECT_EQ(settled.spilledPixels > before, over);
        for (int n = 0; n < 3; ++n) EXPECT_TRUE(SamePixels(frame(), reference)) << n;
        const TGlyphAtlasUse after = GlyphAtlasUse();
        EXPECT_EQ(after.placements, settled.placements) << "a glyph was drawn anew";
        EXPECT_EQ(after.spilledPixels, settled.spilledPixels);
        EXPECT_LE(after.spilledPixels, kGlyphSpillPixels);
    }
    SetFontAtlasLimit(0);
}

// Far more glyphs drawn in every frame than the atlas and the spill hold together: once the spill
// is full, a glyph given back twice takes only free room and is not drawn while there is none (said
// once, in one line), so the frames settle: no glyph is drawn anew in each, and each frame draws
// what the one before drew. Without it every frame gave each glyph's cell to another.
TEST_F(FontTest, GlyphsBeyondTheAtlasAndItsSpillAreNotDrawnAnewInEveryFrame) {
    const std::string path = testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf";
    auto big = LoadImageFont(path, kMaxFontSize, SMOOTHFONT);
    ASSERT_TRUE(big);
    // Four lines of seven letters of the largest size, all in the window: a page of 256 holds one,
    // the spill about fifteen.
    std::string lines[] = {"ABCDEFG", "HIJKLMN", "OPQRSTU", "VWXYZ@&"};
    const auto frame = [&] {
        SetClsColor(0, 0, 0);
        Cls();
        ResetDrawState();
        SetImageFont(big);
        for (int k = 0; k < 4; ++k) DrawText(lines[k], 0, 180.0f * static_cast<float>(k));
        TPixmapPtr shown = GrabPixmap(0, 0, 1366, 768);
        Flip(0);
        return shown;
    };
    SetFontAtlasLimit(256, 1);
    testsupport::CaptureOutput();
    for (int n = 0; n < 8; ++n) frame();
    const TGlyphAtlasUse settled = GlyphAtlasUse();
    EXPECT_EQ(settled.spilledPixels > kGlyphSpillPixels * 3 / 4, true) << settled.spilledPixels;
    const TPixmapPtr last = frame();
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(SamePixels(frame(), last)) << n;
    const uint64_t placements = GlyphAtlasUse().placements;
    const std::string out = testsupport::CapturedOutput();
    EXPECT_EQ(placements, settled.placements) << "a glyph was drawn anew";
    const std::string line = "some are not drawn";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(out.find(line), out.rfind(line)) << out;
    // Drawn for a screen, the line names its text file, once; other letters drawn for another file
    // have a line of their own, and the first file's letters drawn again none.
    const auto toldOnce = [](const std::string& told, const std::string& file) {
        const std::string named = "The letters of '" + file + "' drawn together";
        EXPECT_NE(told.find(named), std::string::npos) << told;
        EXPECT_EQ(told.find(named), told.rfind(named)) << told;
    };
    testsupport::CaptureOutput();
    SetTextSource("Local/en/First.txt");
    lines[0] = "abcdefg";
    for (int n = 0; n < 4; ++n) frame();
    SetTextSource("Local/en/Second.txt");
    lines[1] = "hijklmn";
    for (int n = 0; n < 4; ++n) frame();
    SetTextSource("Local/en/First.txt");
    for (int n = 0; n < 4; ++n) frame();
    EXPECT_EQ(SetTextSource(""), "Local/en/First.txt");
    const std::string named = testsupport::CapturedOutput();
    toldOnce(named, "Local/en/First.txt");
    toldOnce(named, "Local/en/Second.txt");
    size_t told = 0;
    for (size_t at = named.find(line); at != std::string::npos; at = named.find(line, at + 1)) ++told;
    EXPECT_EQ(told, 2U) << named;
}

// A line far longer than the view, begun left of it, is drawn across the whole view (the glyphs
// past its edges are not looked at), upright, mirrored and turned: drawn a glyph at a time and
// laid out (a mark of direction, a stretch written right to left in its middle).
TEST_F(FontTest, ALineLongerThanTheViewIsDrawnAcrossIt) {
    const std::string plain(2000, 'M');
    const std::string half(1000, 'M');
    const int w = TextWidth("M");
    for (const std::string& line : {plain, "\u200E" + plain, half + "\u05E9\u05DC\u05D5\u05DD" + half})
        for (const float scale : {1.0f, 2.5f, -1.0f}) {
            for (const float degrees : {0.0f, 0.5f}) {
                SCOPED_TRACE(testing::Message()
                             << line.substr(0, 4) << "..., scale " << scale << ", " << degrees << " degrees");
                ResetDrawState();
                Cls();
                SetScale(scale, 1.0f);
                SetRotation(degrees);
                SetHandle(static_cast<float>(TextWidth(line)) / 2, 0);
                DrawText(line, static_cast<float>(GraphicsWidth()) / 2, 300);
                ResetDrawState();
                for (int x = 0; x + 2 * w < GraphicsWidth(); x += 2 * w)
                    EXPECT_FALSE(LitBox(x, 280, 2 * w, 60).empty()) << "nothing drawn at x " << x;
            }
        }
}

TEST_F(FontTest, MissingOrDamagedFontsGiveNothing) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.file("bad.ttf"), "not a font at all");
    EXPECT_FALSE(LoadImageFont(dir.file("missing.ttf"), 20));
    EXPECT_FALSE(LoadImageFont(dir.file("bad.ttf"), 20));
    EXPECT_FALSE(LoadImageFont(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf", 0));
    // A size past the largest is refused before any arithmetic on it (134,217,724 once
    // overflowed the atlas's width).
    for (int size : {kMaxFontSize + 1, 134217724, 2147483647})
        EXPECT_FALSE(LoadImageFont(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf", size)) << size;
    EXPECT_TRUE(LoadImageFont(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf", kMaxFontSize));
    // A default-font path that does not exist falls back to the system copy.
    SetDefaultFontPath(dir.file("missing.ttf"));
    EXPECT_TRUE(GetImageFont());
}

}  // namespace
