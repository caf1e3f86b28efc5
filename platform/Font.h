// Image fonts: TrueType fonts rasterised by FreeType, each glyph the first time it is drawn, into
// the glyph atlas every font shares (a fixed number of textures of glyphs, so a line of text is
// one run of the quad batch; the glyphs drawn least recently are given back when it is full),
// drawn under the global draw state. Every character a font lacks is its missing-glyph box, one
// glyph of the font.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DataBudget.h"
#include "platform/TextShaping.h"

struct FT_FaceRec_;
struct LayeredLine;

// Font styles.
enum : int {
    BOLDFONT = 1,
    ITALICFONT = 2,
    SMOOTHFONT = 4,  // anti-aliased glyphs (without it, one-bit glyphs)
};

class TImageFont;
using TImageFontPtr = std::shared_ptr<TImageFont>;

// The largest pixel size a font is loaded at: a glyph of it still fits an atlas page many times
// over (the largest the game's data uses is 42).
constexpr int kMaxFontSize = 256;

// A font file at a pixel size; null when the file is missing or not a font, or the size is not
// from 1 to kMaxFontSize. `faceIndex` picks a font of a collection (.ttc).
TImageFontPtr LoadImageFont(const std::string& path, int size, int style = SMOOTHFONT, int faceIndex = 0);

// The font of DrawText, TextWidth and TextHeight; null selects the built-in default font.
void SetImageFont(const TImageFontPtr& font);
// The font in use (the default font when none is set); null only when even the default font
// cannot be loaded.
TImageFontPtr GetImageFont();

// Text in UTF-8, its top-left at (x, y) under the colour, alpha, blend, scale, rotation, origin
// and handle of the draw state. A text with characters the font lacks, or in a script that needs
// shaping or is written right to left, is laid out by platform/TextShaping.h (its missing
// characters drawn in fallback fonts of the desktop, whose glyphs share the atlas); any other text
// is drawn one glyph of the font a character.
void DrawText(const std::string& text, float x, float y);
// The text's outline in the draw state's colour: what the text drawn four times at the one-pixel
// diagonals (x - 1 and x + 1, y - 1 and y + 1) draws, in one layer where that is the same: under
// ALPHABLEND at full alpha, upright and at scale 1, each glyph drawn once from an outline made
// once: a cell of the atlas, or where the atlas has no free room, a texture of its own counted
// with the glyphs beyond the atlas (a software renderer fills a text's pixels once rather than
// four times). Elsewhere, and for an outline with room in neither, the four draws.
void DrawTextOutline(const std::string& text, float x, float y);
// A text drawn in three layers, each in a colour and at an alpha of its own (an alpha of 0 leaves
// the layer out): a shadow lying (shadowX, shadowY) from the text, its outline (DrawTextOutline),
// then the text itself.
struct TTextLayers {
    int shadowR = 0, shadowG = 0, shadowB = 0;
    float shadowAlpha = 0.0f, shadowX = 0.0f, shadowY = 0.0f;
    int outlineR = 0, outlineG = 0, outlineB = 0;
    float outlineAlpha = 0.0f;
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
};
// Large text (kLayeredTextFrom pixels and more) whose layers are drawn as one picture of the
// line: each layer fills the text's pixels again, which at that size costs a software renderer
// most of a frame. The picture is made once and kept while it is drawn, its letters taking no
// cell of the atlas: it is counted with the glyphs beyond the atlas (kGlyphSpillPixels), where
// line pictures not drawn in this frame or the one before give their room to a new one, and a
// glyph beyond the atlas takes theirs. At whole pixels it draws what the layers draw, to a
// blend's rounding (between pixels its edges are filtered as the line's, where each layer's quad
// repeats its own edge pixels: half a pixel apart at most). Only upright at scale 1 under
// ALPHABLEND, for a text drawn one glyph a character at whole pixels apart, and a shadow a whole
// number of pixels away; false, drawing nothing, elsewhere (and with no room for the picture):
// the caller draws the layers one by one, as a smaller text always is.
bool DrawTextLayers(const std::string& text, float x, float y, const TTextLayers& layers);
constexpr int kLayeredTextFrom = 64;
// The pixels of the line pictures kept now.
int64_t LayeredTextPixels();
// The data file whose texts are drawn now (a screen's text file, set around that screen's
// drawing; empty for none): when the letters drawn together are more than the glyph atlas and its
// spill hold, the line told names it, once for each file. Returns the file set until now.
std::string SetTextSource(std::string file);
// The four one-pixel diagonals an outline is drawn at, in the order the four draws are made.
constexpr int kOutlineOffsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// Width of the text in pixels of the font (the sum of the advances), before scaling.
int TextWidth(const std::string& text);
// Height of a line of the font, whatever the text.
int TextHeight(const std::string& text);

// The default font: DejaVu Sans at a fixed size, read from the given file (the game points it at
// its data folder), else from the system's copy of the font.
void SetDefaultFontPath(const std::string& path);
constexpr int kDefaultFontSize = 14;
TImageFontPtr DefaultImageFont();
// Forgets the default font and the current font (tests).
void ResetFonts();
// The glyph atlas emptied, its pages from now on `side` pixels a side and at most `pages` of them
// (tests, to reach paging and giving back with few glyphs); 0 restores the default
// (kGlyphPageSide, or less when the GL texture limit is lower; kGlyphAtlasPages).
void SetFontAtlasLimit(int side, int pages = 0);
// What the glyph atlas holds: its pages, their pixels (each held twice: in memory and as its
// texture) and the cells given to glyphs; and the pixels of the glyphs drawn from textures of
// their own because the atlas could not hold them with the glyphs drawn beside them (a glyph whose
// cell was given back twice, and an outline that found no free room, until kGlyphSpillPixels are
// held so; a glyph takes the outlines' share back).
struct TGlyphAtlasUse {
    int pages = 0;
    int64_t pixels = 0;
    int cells = 0;
    int64_t spilledPixels = 0;
    uint64_t placements = 0;  // cells given out so far (a glyph drawn into the atlas)
};
TGlyphAtlasUse GlyphAtlasUse();
// The pixels of glyphs drawn together that the atlas and the room beyond it hold at most: a
// screen whose texts' glyphs take more would have some of them not drawn, or drawn anew in
// every frame.
int64_t GlyphRoomPixels();

// How a font draws one character: the pen's advance, where its pixels lie from the pen and the
// baseline, and the coverage of each (a byte a pixel, row by row). Two characters that draw
// exactly alike have equal drawings.
struct TGlyphDrawing {
    float advance = 0.0f;
    int left = 0, top = 0, width = 0, height = 0;
    std::string coverage;
    bool operator==(const TGlyphDrawing&) const = default;
    // No pixel is drawn (a space, a character that shows nothing).
    bool isBlank() const;
};

// A rectangle of a glyph's box, in its pixels: [x0, x1) x [y0, y1).
struct TGlyphPiece {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TGlyphPiece&) const = default;
};
// The pieces a glyph so drawn is drawn in: rectangles of its box that hold every pixel it draws
// and every pixel near enough to sample one, for a large glyph with wide empty room inside (a
// ring, the missing-glyph box at a large size), which a software renderer would otherwise fill
// whole, its transparent pixels too. Empty when the glyph is drawn whole: a small glyph, or one
// whose pieces would spare too little of its box. Drawn in pieces only under the blends where
// a transparent pixel changes nothing (ALPHABLEND, MASKBLEND, LIGHTBLEND).
std::vector<TGlyphPiece> GlyphPieces(const TGlyphDrawing& drawing);
// Tests: every glyph drawn whole (the reference its pieces are held to); false restores pieces.
void SetLargeGlyphsWhole(bool whole);

class TImageFont {
public:
    ~TImageFont();
    TImageFont(const TImageFont&) = delete;
    TImageFont& operator=(const TImageFont&) = delete;

    int Size() const { return size_; }
    int Style() const { return style_; }
    // Line height in pixels.
    int Height() const { return height_; }
    // The advance of one character (0 for control characters; a character missing from the
    // font is drawn and measured as the font's missing-glyph box). Measuring draws nothing into
    // the atlas.
    float CharAdvance(char32_t c);
    int Width(const std::string& text);
    void Draw(const std::string& text, float x, float y);
    // DrawTextOutline in this font.
    void DrawOutline(const std::string& text, float x, float y);
    // DrawTextLayers in this font.
    bool DrawLayers(const std::string& text, float x, float y, const TTextLayers& layers);
    // How Draw draws the character (a character missing from the font as the missing-glyph box,
    // a control character as nothing), rendered apart: nothing is added to the font's atlas.
    TGlyphDrawing Drawing(char32_t c);
    // Whether the font can draw the character: it holds a glyph of its own for it (a character
    // it lacks is drawn as the missing-glyph box that every such character shares).
    bool CanDraw(char32_t c) const;
    // Whether the character is drawn as itself: the font has it, or a fallback font of the
    // desktop does (FallbackImageFont).
    bool CanShow(char32_t c) const;
    // The pixels the character's glyph takes of the glyph atlas once drawn (its box and the
    // cell's frame), from the font's measures alone: nothing is rendered or added to the atlas. A
    // character the font lacks counts as a glyph of the font's size a side (what a fallback
    // font's glyph, or the missing-glyph box, takes at most but for a few pixels), a control
    // character or a blank as nothing.
    int64_t CellPixels(char32_t c);

    // For the text layout (platform/TextShaping.h): the font's FreeType face; the glyph index of
    // the character (0 for one the font lacks: its missing-glyph box; a control character has
    // none and draws nothing); a glyph's advance; what the font keeps for its laid-out texts.
    FT_FaceRec_* Face() const;
    uint32_t GlyphOf(char32_t c);
    float GlyphAdvance(uint32_t index);
    TFontShaping& Shaping();

    struct Impl;

private:
    friend TImageFontPtr LoadImageFont(const std::string& path, int size, int style, int faceIndex);
    // drawGlyph(state, index, glyph, x0, y0) for each glyph of the text that may show in the view
    // (within `reach` of its pen's place and the line), in a cell of the atlas, its box's top left
    // at (x0, y0) from the text's place.
    template <class DrawGlyph>
    void EachGlyphInView(const std::string& text, float x, float y, float reach, DrawGlyph drawGlyph);
    // The text's layout when it needs one (a character the font lacks, or one of a script that
    // needs shaping or is written right to left); null for a text the font draws one glyph a
    // character.
    const TTextLayout* LaidOut(const std::string& text);
    // drawGlyph(state, font, index, glyph, x0, y0) for each glyph of the layout that may show in
    // the view, as EachGlyphInView, `font` the one the glyph is of.
    template <class DrawGlyph>
    void EachLaidGlyphInView(const TTextLayout& layout, float x, float y, float reach, DrawGlyph drawGlyph);
    // The line's layers drawn into one picture (DrawLayers); false when it is drawn in layers.
    bool MakeLayered(const std::string& text, const TTextLayers& layers, LayeredLine& line);
    TImageFont() = default;
    std::unique_ptr<Impl> impl_;
    int size_ = 0;
    int style_ = 0;
    int height_ = 0;
    int ascend_ = 0;
};
