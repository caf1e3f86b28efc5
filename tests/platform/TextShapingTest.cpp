// Text beyond one glyph of the font a character: characters the font lacks drawn in a fallback
// font, Arabic joined and right to left, and text the font covers drawn as it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/Strings.h"
#include "platform/TextShaping.h"
#include "support/Pixels.h"
#include "support/TestSupport.h"

namespace {

// A Chinese font and a Devanagari one (installed with the tests' packages); the game's own font
// lacks both scripts and has Arabic.
const char* const kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kDevanagariFont = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
// A code point no font has (unassigned).
constexpr char32_t kNowhere = 0x0378;

class TextShapingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::OpenWideWindow());
        ResetDrawState();
        ResetFonts();
        SetDefaultFontPath(testsupport::SourceDir() + "/data/fonts/DejaVuSans.ttf");
        SetFallbackFontFiles({kChineseFont});
        SetClsColor(0, 0, 0);
        Cls();
    }
    void TearDown() override {
        UseDesktopFallbackFonts();
        ResetFonts();
        ResetDrawState();
    }
    // The text drawn alone at (x, y) in white on black: the pixels of the rectangle around it.
    TPixmapPtr Drawn(const std::string& text, int x = 100, int y = 100, int w = 200, int h = 60) {
        Cls();
        SetColor(255, 255, 255);
        DrawText(text, static_cast<float>(x), static_cast<float>(y));
        return GrabPixmap(x - 20, y - 20, w, h);
    }
};

bool SamePixels(const TPixmapPtr& a, const TPixmapPtr& b) {
    return a && b && a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

// The columns (from the pixmap's left) that hold a lit pixel: the first and the last.
std::pair<int, int> LitColumns(const TPixmapPtr& p) {
    int first = -1, last = -1;
    for (int x = 0; x < p->width; ++x)
        for (int y = 0; y < p->height; ++y)
            if ((p->ReadPixel(x, y) & 0xFFFFFF) != 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(TextShapingTest, CharactersTheFontLacksAreDrawnInTheFallbackFontAsThemselves) {
    TImageFontPtr font = GetImageFont();
    ASSERT_TRUE(font);
    ASSERT_FALSE(font->CanDraw(U'王'));
    EXPECT_TRUE(font->CanShow(U'王'));
    EXPECT_FALSE(font->CanShow(kNowhere));
    // Two names of two characters each: drawn apart, and neither as the missing-glyph box.
    const TPixmapPtr wang = Drawn("王伟"), li = Drawn("李娜"), boxes = Drawn("\u0378\u0378");
    EXPECT_FALSE(SamePixels(wang, li));
    EXPECT_FALSE(SamePixels(wang, boxes));
    EXPECT_FALSE(SamePixels(li, boxes));
    // Each character as the fallback font draws it, at the font's size.
    TImageFontPtr chinese = FallbackImageFont(U'王', font->Size(), font->Style());
    ASSERT_TRUE(chinese);
    EXPECT_EQ(font->Drawing(U'王'), chinese->Drawing(U'王'));
    EXPECT_NE(font->Drawing(U'王'), font->Drawing(kNowhere));
    // One fallback font for the size however many characters it draws.
    EXPECT_EQ(FallbackImageFont(U'娜', font->Size(), font->Style()), chinese);
    EXPECT_EQ(FallbackImageFont(kNowhere, font->Size(), font->Style()), nullptr);
}

TEST_F(TextShapingTest, TheWidthIsWhatIsDrawn) {
    // Latin around Chinese, as in a question naming a player: the ink ends where the width says.
    for (const char* text : {"王伟", "Delete the player 王伟?", "李娜 and Ann", "\u0628\u064a\u062a"}) {
        SCOPED_TRACE(text);
        const int width = TextWidth(text);
        const auto [first, last] = LitColumns(Drawn(text, 100, 100, 400, 60));
        ASSERT_GE(first, 0);
        EXPECT_GE(first, 20 - 2);
        EXPECT_LE(last, 20 + width + 1);
        EXPECT_GE(last, 20 + width - 4);
    }
    // The Latin part of a mixed text takes the place it takes alone.
    EXPECT_EQ(TextWidth("Delete the player 王伟?"),
              TextWidth("Delete the player ") + TextWidth("王伟") + TextWidth("?"));
}

TEST_F(TextShapingTest, ArabicIsJoinedAndRightToLeft) {
    TImageFontPtr font = GetImageFont();
    ASSERT_TRUE(font);
    // Beh, yeh, teh ("house"): shown right to left, the first letter in its initial form at the
    // right, the middle one in its medial form, the last in its final form at the left.
    const TTextLayout layout = LayOutText(*font, "\u0628\u064a\u062a");
    ASSERT_EQ(layout.glyphs.size(), 3u);
    for (const TLaidGlyph& g : layout.glyphs) EXPECT_EQ(g.font, 0);
    EXPECT_EQ(layout.glyphs[0].index, font->GlyphOf(0xFE96));  // teh, final
    EXPECT_EQ(layout.glyphs[1].index, font->GlyphOf(0xFEF4));  // yeh, medial
    EXPECT_EQ(layout.glyphs[2].index, font->GlyphOf(0xFE91));  // beh, initial
    EXPECT_LT(layout.glyphs[0].x, layout.glyphs[1].x);
    EXPECT_LT(layout.glyphs[1].x, layout.glyphs[2].x);
    // In a left-to-right sentence, the Arabic word keeps its place and its own order.
    const TTextLayout mixed = LayOutText(*font, "Ann \u0628\u064a\u062a!");
    ASSERT_EQ(mixed.glyphs.size(), 8u);
    EXPECT_EQ(mixed.glyphs[0].index, font->GlyphOf(U'A'));
    EXPECT_EQ(mixed.glyphs[4].index, font->GlyphOf(0xFE96));
    EXPECT_EQ(mixed.glyphs[6].index, font->GlyphOf(0xFE91));
    EXPECT_EQ(mixed.glyphs[7].index, font->GlyphOf(U'!'));
    // A right-to-left sentence puts a Latin word, in its own order, to the left of the Arabic.
    const TTextLayout rtl = LayOutText(*font, "\u0628\u064a\u062a Ann");
    ASSERT_EQ(rtl.glyphs.size(), 7u);
    EXPECT_EQ(rtl.glyphs[0].index, font->GlyphOf(U'A'));
    EXPECT_EQ(rtl.glyphs[2].index, font->GlyphOf(U'n'));
    EXPECT_EQ(rtl.glyphs[6].index, font->GlyphOf(0xFE91));

    // On screen: beh alone drawn at the right of the word, where the word's first letter shows.
    const TPixmapPtr word = Drawn("\u0628\u064a\u062a");
    const auto [first, last] = LitColumns(word);
    const int behWidth = TextWidth("\uFE91");
    EXPECT_GT(last - first, 2 * behWidth);
    Cls();
    DrawText("\uFE91", 100.0f + static_cast<float>(layout.glyphs[2].x), 100.0f);
    const TPixmapPtr beh = GrabPixmap(80, 80, 200, 60);
    const auto [behFirst, behLast] = LitColumns(beh);
    EXPECT_EQ(behLast, last);
    EXPECT_GT(behFirst, first + behWidth);
}

// Hindi, which the game's font lacks, in a Devanagari font (installed with the tests' packages):
// shaped as the script wants, the vowel sign i shown before the consonant it follows, and a
// consonant with a virama joined to the next into one glyph.
TEST_F(TextShapingTest, DevanagariInAFallbackFontIsShaped) {
    SetFallbackFontFiles({kChineseFont, kDevanagariFont});
    TImageFontPtr font = GetImageFont();
    ASSERT_TRUE(font);
    TImageFontPtr deva = FallbackImageFont(0x0915, font->Size(), font->Style());
    ASSERT_TRUE(deva);
    const TTextLayout ki = LayOutText(*font, "\u0915\u093F");  // ka, vowel sign i
    ASSERT_EQ(ki.glyphs.size(), 2u);
    EXPECT_EQ(ki.fonts.size(), 2u);
    EXPECT_EQ(ki.glyphs[0].font, 1);
    EXPECT_EQ(ki.glyphs[1].font, 1);
    EXPECT_EQ(ki.glyphs[1].index, deva->GlyphOf(0x0915));
    EXPECT_NE(ki.glyphs[0].index, deva->GlyphOf(0x0915));
    EXPECT_LT(ki.glyphs[0].x, ki.glyphs[1].x);
    const TTextLayout ksha = LayOutText(*font, "\u0915\u094D\u0937");  // ka, virama, ssa
    EXPECT_EQ(ksha.glyphs.size(), 1u);
    // Drawn, and measured as drawn.
    const int width = TextWidth("\u0915\u093F");
    EXPECT_EQ(width, static_cast<int>(std::lround(ki.width)));
    EXPECT_GT(width, 0);
}

TEST_F(TextShapingTest, TextTheFontCoversIsDrawnOneGlyphACharacter) {
    TImageFontPtr font = GetImageFont();
    ASSERT_TRUE(font);
    // Laid out, a text the font covers takes each character's glyph at the sum of the advances
    // before it: the place the font's own drawing gives it.
    for (const char* text : {"Hello, World", "Zo\u00eb \u0416\u03a9", "A\u0301B"}) {
        SCOPED_TRACE(text);
        const TTextLayout layout = LayOutText(*font, text);
        float pen = 0.0f;
        size_t k = 0;
        for (char32_t c : Utf8ToUtf32(text)) {
            ASSERT_LT(k, layout.glyphs.size());
            EXPECT_EQ(layout.glyphs[k].index, font->GlyphOf(c));
            EXPECT_EQ(layout.glyphs[k].x, pen);
            pen += font->GlyphAdvance(font->GlyphOf(c));
            ++k;
        }
        EXPECT_EQ(layout.glyphs.size(), k);
        EXPECT_EQ(static_cast<int>(std::lround(layout.width)), TextWidth(text));
    }
}

// A laid-out text's outline in one layer (each glyph's outline cell, of the fallback font's glyphs
// too) looks as the text drawn four times at the diagonals.
TEST_F(TextShapingTest, ALaidOutTextsOutlineLooksAsFourDraws) {
    const std::string text = "\u738B\u4F1F \u0628\u064A\u062A";
    const auto draw = [&](bool oneLayer) {
        Cls();
        SetColor(250, 210, 30);
        if (oneLayer) DrawTextOutline(text, 100, 100);
        else
            for (const auto& [dx, dy] : kOutlineOffsets)
                DrawText(text, 100.0f + static_cast<float>(dx), 100.0f + static_cast<float>(dy));
        return GrabPixmap(80, 80, 200, 60);
    };
    const TPixmapPtr four = draw(false), one = draw(true);
    int lit = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) lit += testsupport::RgbAt(one, x, y).r > 0 ? 1 : 0;
    EXPECT_LE(testsupport::MostApart(four, one), 2);
    EXPECT_GT(lit, 200);
}

// The desktop's own fonts, as fontconfig lists them: the Chinese font installed with the tests'
// packages has these characters, and no font has an unassigned code point.
TEST_F(TextShapingTest, TheDesktopsFontsAreAskedForCharactersTheFontLacks) {
    UseDesktopFallbackFonts();
    EXPECT_TRUE(HasFallbackFont(U'王'));
    EXPECT_TRUE(HasFallbackFont(U'娜'));
    EXPECT_FALSE(HasFallbackFont(kNowhere));
    TImageFontPtr font = GetImageFont();
    ASSERT_TRUE(font);
    EXPECT_FALSE(SamePixels(Drawn("王伟"), Drawn("李娜")));
}

}  // namespace
