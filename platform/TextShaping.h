// Text in scripts beyond what a font's own glyphs and one glyph a character, left to right, can
// draw: a character the font lacks is drawn in a font of the desktop that has it (fontconfig,
// looked up once a character), a script whose letters join or reorder is shaped (HarfBuzz), and a
// text with right-to-left writing is put in its order on screen (FriBidi's levels, runs reversed
// as Unicode's bidirectional rules say). The three libraries are opened at the first text that
// needs one of them, not with the program: a run whose texts the game's fonts draw alone loads
// none of them. Without a library (or without a desktop font for a character) the text is drawn
// as the font alone draws it: a missing character as its missing-glyph box.
//
// A text the font covers that needs no shaping (Latin, Cyrillic, Greek, CJK in a font that has
// it, ...) never comes here: the font draws it one glyph a character, as it always has.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TImageFont;
using TImageFontPtr = std::shared_ptr<TImageFont>;

// Whether the character is of a script whose text needs shaping or reordering: one written right
// to left (Hebrew, Arabic, Syriac, Thaana, N'Ko, ...), one whose letters join or reorder
// (the scripts of India and South-East Asia, Tibetan, Mongolian, conjoining Hangul jamo), or a
// mark of writing direction or a joiner.
bool NeedsShaping(char32_t c);

// The font of the desktop that has a glyph of its own for the character, at the given pixel size
// and style, opened once (a second size of it shares the file); null when no font here has it,
// or fontconfig cannot be opened. The fonts found so far are asked first, so that a text's
// characters come from as few fonts as can draw them; a character is looked up in fontconfig
// once, and each answer (none too) is kept.
TImageFontPtr FallbackImageFont(char32_t c, int size, int style);
// Whether any font of the desktop has a glyph of its own for the character.
bool HasFallbackFont(char32_t c);

// Whether the text reads right to left: its first character of a strong direction is of a
// right-to-left script (Unicode's rule for a paragraph's direction). False for a text with none,
// and without FriBidi.
bool TextIsRightToLeft(const std::string& text);

// Tests: the fallback fonts are these files' alone, in this order, and fontconfig is not asked;
// UseDesktopFallbackFonts goes back to the desktop's. Either forgets every lookup and every
// fallback font opened.
void SetFallbackFontFiles(const std::vector<std::string>& files);
void UseDesktopFallbackFonts();

// One glyph of a laid-out text: of fonts[font] (0: the text's own font), its index there, and the
// pen's place for it from the text's start (x rightward, y upward from the baseline).
struct TLaidGlyph {
    int font = 0;
    uint32_t index = 0;
    float x = 0.0f, y = 0.0f;
};
// A text laid out in the order it shows, left to right.
struct TTextLayout {
    std::vector<TImageFontPtr> fonts{nullptr};  // [0] stands for the text's own font
    std::vector<TLaidGlyph> glyphs;
    float width = 0.0f;  // the sum of the advances
    // For passing glyphs out of view without looking at each: the largest advance of a glyph, the
    // most a glyph's pen lies left of a pen before it (a mark's offset, a run's turn) and the most
    // a glyph is raised or lowered.
    float widestAdvance = 0.0f;
    float mostBack = 0.0f;
    float mostRaised = 0.0f;
};

// The text in the font, laid out: each character in the font if it has it, else in a fallback
// font that does (a combining mark in its letter's font), in runs of one font and one direction;
// a run of a script that needs shaping, or written right to left, shaped by HarfBuzz in its
// direction, any other one glyph a character; the runs in the order Unicode's bidirectional
// algorithm shows them (the text's direction taken from its first strong character).
TTextLayout LayOutText(TImageFont& font, const std::string& text);

// What a font keeps for its laid-out texts: its HarfBuzz font (made at its first shaped run) and
// the layouts of the texts drawn lately (a text is drawn each frame; it is laid out once).
class TFontShaping {
public:
    TFontShaping() = default;
    TFontShaping(const TFontShaping&) = delete;
    TFontShaping& operator=(const TFontShaping&) = delete;
    ~TFontShaping();
    // The text's layout, made once and kept (at most kMostLayouts texts; past that the kept ones
    // are forgotten). Valid until the next call.
    const TTextLayout& Layout(TImageFont& font, const std::string& text);
    // The HarfBuzz font of the font (an hb_font_t), made at the first call; null without HarfBuzz.
    void* HarfBuzzFont(TImageFont& font);

    static constexpr size_t kMostLayouts = 256;

private:
    void* hbFont_ = nullptr;
    bool hbTried_ = false;
    uint64_t generation_ = 0;  // the fallback fonts' generation the kept layouts were made in
    std::unordered_map<std::string, TTextLayout> layouts_;
};
