#include "platform/TextShaping.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <utf8proc.h>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Strings.h"
#include "platform/System.h"

namespace {

// ---- The libraries, opened at their first use ----
// Each call is named as its library names it: a call added here is a member of its table and
// looked up when the library is opened.
#define QUILTORA_FC_CALLS(X) \
    X(FcInit)                \
    X(FcPatternCreate)       \
    X(FcPatternDestroy)      \
    X(FcPatternAddCharSet)   \
    X(FcPatternAddBool)      \
    X(FcPatternGetCharSet)   \
    X(FcPatternGetString)    \
    X(FcPatternGetInteger)   \
    X(FcPatternGetBool)      \
    X(FcCharSetCreate)       \
    X(FcCharSetDestroy)      \
    X(FcCharSetAddChar)      \
    X(FcCharSetHasChar)      \
    X(FcConfigSubstitute)    \
    X(FcDefaultSubstitute)   \
    X(FcFontSort)            \
    X(FcFontSetDestroy)

#define QUILTORA_HB_CALLS(X)              \
    X(hb_ft_font_create_referenced)       \
    X(hb_ft_font_set_load_flags)          \
    X(hb_font_destroy)                    \
    X(hb_buffer_create)                   \
    X(hb_buffer_destroy)                  \
    X(hb_buffer_add_utf32)                \
    X(hb_buffer_set_direction)            \
    X(hb_buffer_guess_segment_properties) \
    X(hb_buffer_get_glyph_infos)          \
    X(hb_buffer_get_glyph_positions)      \
    X(hb_shape)

#define QUILTORA_FRIBIDI_CALLS(X) \
    X(fribidi_get_bidi_types)     \
    X(fribidi_get_bracket_types)  \
    X(fribidi_get_par_embedding_levels_ex)

// (The argument is a name: a member's, and the library's.)
#define QUILTORA_SHAPING_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
struct FcCalls {
    QUILTORA_FC_CALLS(QUILTORA_SHAPING_MEMBER)
};
struct HbCalls {
    QUILTORA_HB_CALLS(QUILTORA_SHAPING_MEMBER)
};
struct FribidiCalls {
    QUILTORA_FRIBIDI_CALLS(QUILTORA_SHAPING_MEMBER)
};
#undef QUILTORA_SHAPING_MEMBER

#define QUILTORA_SHAPING_FIND(name) LibraryCall(#name, c.name),
#define QUILTORA_SHAPING_FOUND(name) || !c.name

// Each library's calls, or null when it cannot be opened or lacks a call (said once, on the
// error stream: the text is then drawn as the font alone draws it).
const FcCalls* Fc() {
    static const FcCalls* calls = []() -> const FcCalls* {
        static FcCalls c;
        std::string why;
        if (!OpenLibrary("libfontconfig.so.1", {QUILTORA_FC_CALLS(QUILTORA_SHAPING_FIND)}, why)
                QUILTORA_FC_CALLS(QUILTORA_SHAPING_FOUND)) {
            PrintErrorLine("No fallback fonts for characters the game's fonts lack: %s", why.c_str());
            return nullptr;
        }
        if (!c.FcInit()) {
            PrintErrorLine("No fallback fonts for characters the game's fonts lack: fontconfig could not be set up");
            return nullptr;
        }
        return &c;
    }();
    return calls;
}

const HbCalls* Hb() {
    static const HbCalls* calls = []() -> const HbCalls* {
        static HbCalls c;
        std::string why;
        if (!OpenLibrary("libharfbuzz.so.0", {QUILTORA_HB_CALLS(QUILTORA_SHAPING_FIND)}, why)
                QUILTORA_HB_CALLS(QUILTORA_SHAPING_FOUND)) {
            PrintErrorLine("Text in scripts that join their letters is drawn unjoined: %s", why.c_str());
            return nullptr;
        }
        return &c;
    }();
    return calls;
}

const FribidiCalls* Fribidi() {
    static const FribidiCalls* calls = []() -> const FribidiCalls* {
        static FribidiCalls c;
        std::string why;
        if (!OpenLibrary("libfribidi.so.0", {QUILTORA_FRIBIDI_CALLS(QUILTORA_SHAPING_FIND)}, why)
                QUILTORA_FRIBIDI_CALLS(QUILTORA_SHAPING_FOUND)) {
            PrintErrorLine("Right-to-left text is drawn left to right: %s", why.c_str());
            return nullptr;
        }
        return &c;
    }();
    return calls;
}

#undef QUILTORA_SHAPING_FOUND
#undef QUILTORA_SHAPING_FIND

// ---- Fallback fonts ----

// A font file found to have characters the game's fonts lack, and a small size of it opened to
// ask it which characters it has.
struct Fallback {
    std::string file;
    int index = 0;
    TImageFontPtr probe;
};

constexpr int kProbeSize = 16;
// The most characters whose fallback is kept (past it, the answers are forgotten and asked again).
constexpr size_t kMostLookups = 4096;

struct Fallbacks {
    bool fromDesktop = true;
    std::vector<Fallback> fonts;
    std::unordered_map<char32_t, int> found;                    // the fallback of each character asked (-1: none)
    std::map<std::tuple<int, int, int>, TImageFontPtr> opened;  // by fallback, size and style
    uint64_t generation = 1;
};

Fallbacks& State() {
    static Fallbacks state;
    return state;
}

// The fallback font for the file, opened to be asked; -1 when it is not a font FreeType reads.
int AddFallback(const std::string& file, int index) {
    Fallbacks& state = State();
    for (size_t k = 0; k < state.fonts.size(); ++k)
        if (state.fonts[k].file == file && state.fonts[k].index == index) return static_cast<int>(k);
    // A file the desktop names is read wherever it lies: the one file, not its folder.
    AllowReadOfFile(file);
    TImageFontPtr probe = LoadImageFont(file, kProbeSize, SMOOTHFONT, index);
    if (!probe) return -1;
    state.fonts.push_back({file, index, std::move(probe)});
    return static_cast<int>(state.fonts.size()) - 1;
}

// The desktop font fontconfig ranks first among those with an outline glyph for the character.
int AskFontconfig(char32_t c) {
    const FcCalls* fc = Fc();
    if (!fc) return -1;
    FcPattern* pattern = fc->FcPatternCreate();
    FcCharSet* wanted = fc->FcCharSetCreate();
    fc->FcCharSetAddChar(wanted, c);
    fc->FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    fc->FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    fc->FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc->FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = fc->FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    int id = -1;
    for (int k = 0; sorted && k < sorted->nfont && id < 0; ++k) {
        FcPattern* font = sorted->fonts[k];
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        FcBool outline = FcFalse;
        int index = 0;
        if (fc->FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !fc->FcCharSetHasChar(has, c))
            continue;
        // (Bitmap fonts are drawn at their own sizes only.)
        if (fc->FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        if (fc->FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        if (fc->FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        const int added = AddFallback(reinterpret_cast<const char*>(file), index);
        if (added >= 0 && State().fonts[static_cast<size_t>(added)].probe->CanDraw(c)) id = added;
    }
    if (sorted) fc->FcFontSetDestroy(sorted);
    fc->FcPatternDestroy(pattern);
    fc->FcCharSetDestroy(wanted);
    return id;
}

int FallbackOf(char32_t c) {
    Fallbacks& state = State();
    if (const auto known = state.found.find(c); known != state.found.end()) return known->second;
    if (state.found.size() >= kMostLookups) state.found.clear();
    int id = -1;
    for (size_t k = 0; k < state.fonts.size() && id < 0; ++k)
        if (state.fonts[k].probe->CanDraw(c)) id = static_cast<int>(k);
    if (id < 0 && state.fromDesktop) id = AskFontconfig(c);
    return state.found[c] = id;
}

void ForgetFallbacks(bool fromDesktop) {
    Fallbacks& state = State();
    state.fromDesktop = fromDesktop;
    state.fonts.clear();
    state.found.clear();
    state.opened.clear();
    ++state.generation;
}

// ---- Layout ----

// A character that draws nothing of its own and belongs with the one before it: a joiner or a
// variation selector.
bool IsJoinerOrSelector(char32_t c) {
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A character that belongs with the one before it (a combining mark, a joiner, a variation
// selector): drawn in that character's font where that font has it.
bool ClingsToPrevious(char32_t c) {
    if (IsJoinerOrSelector(c)) return true;
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

// A character of no script of its own (spaces, punctuation, digits, symbols, marks): it goes in
// the run of the characters around it.
bool IsNeutral(char32_t c) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO: return false;
        default: return true;
    }
}

struct Run {
    size_t begin = 0, end = 0;
    int font = 0;
    int level = 0;
    bool shaped = false;
    std::vector<TLaidGlyph> glyphs;  // from the run's start, left to right
    float width = 0.0f;
};

TImageFont& FontOf(TImageFont& own, const TTextLayout& layout, int font) {
    return font == 0 ? own : *layout.fonts[static_cast<size_t>(font)];
}

// The run one glyph a character, left to right.
void LayOutPlain(TImageFont& font, const std::u32string& text, Run& run) {
    for (size_t k = run.begin; k < run.end; ++k) {
        const uint32_t index = font.GlyphOf(text[k]);
        run.glyphs.push_back({run.font, index, run.width, 0.0f});
        run.width += font.GlyphAdvance(index);
    }
}

// The run shaped by HarfBuzz in its direction (the text around it given as its context); laid
// out plainly without HarfBuzz (in reverse for a right-to-left run).
void LayOutShaped(TImageFont& font, const std::u32string& text, Run& run) {
    const HbCalls* hb = Hb();
    auto* hbFont = static_cast<hb_font_t*>(hb ? font.Shaping().HarfBuzzFont(font) : nullptr);
    if (!hbFont) {
        LayOutPlain(font, text, run);
        if (run.level % 2 == 1) {
            std::reverse(run.glyphs.begin(), run.glyphs.end());
            float pen = 0.0f;
            for (TLaidGlyph& g : run.glyphs) {
                g.x = pen;
                pen += font.GlyphAdvance(g.index);
            }
        }
        return;
    }
    hb_buffer_t* buffer = hb->hb_buffer_create();
    hb->hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                            static_cast<unsigned>(run.begin), static_cast<int>(run.end - run.begin));
    hb->hb_buffer_guess_segment_properties(buffer);
    hb->hb_buffer_set_direction(buffer, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb->hb_shape(hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb->hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb->hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned k = 0; k < count; ++k) {
        const hb_glyph_position_t& p = positions[k];
        run.glyphs.push_back({run.font, infos[k].codepoint, run.width + static_cast<float>(p.x_offset) / 64.0f,
                              static_cast<float>(p.y_offset) / 64.0f});
        run.width += static_cast<float>(p.x_advance) / 64.0f;
    }
    hb->hb_buffer_destroy(buffer);
}

// The characters' embedding levels by Unicode's bidirectional algorithm, the text's direction
// taken from its first strong character; all 0 (left to right) without FriBidi.
std::vector<int> BidiLevels(const std::u32string& text) {
    std::vector<int> levels(text.size(), 0);
    const FribidiCalls* fb = Fribidi();
    if (!fb || text.empty()) return levels;
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> got(text.size());
    fb->fribidi_get_bidi_types(chars, n, types.data());
    fb->fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fb->fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, got.data()) == 0)
        return levels;
    for (size_t k = 0; k < text.size(); ++k) levels[k] = got[k];
    return levels;
}

}  // namespace

bool NeedsShaping(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    // Right to left, joining or reordering scripts; joiners and marks of writing direction.
    static constexpr Range kShaped[] = {
        {0x0590, 0x08FF}, {0x0900, 0x0DFF}, {0x0E00, 0x0FFF},   {0x1000, 0x109F},   {0x1100, 0x11FF},
        {0x1700, 0x18AF}, {0x1900, 0x1AFF}, {0x1B00, 0x1CFF},   {0x200C, 0x200F},   {0x202A, 0x202E},
        {0x2066, 0x2069}, {0xA800, 0xA9FF}, {0xAA00, 0xAAFF},   {0xABC0, 0xABFF},   {0xD7B0, 0xD7FF},
        {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x10FFF}, {0x11000, 0x11FFF}, {0x1E800, 0x1EFFF},
    };
    if (c < kShaped[0].first) return false;
    for (const Range& r : kShaped)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

TImageFontPtr FallbackImageFont(char32_t c, int size, int style) {
    const int id = FallbackOf(c);
    if (id < 0) return nullptr;
    Fallbacks& state = State();
    TImageFontPtr& font = state.opened[{id, size, style}];
    if (!font) {
        const Fallback& fallback = state.fonts[static_cast<size_t>(id)];
        font = LoadImageFont(fallback.file, size, style, fallback.index);
    }
    return font;
}

bool HasFallbackFont(char32_t c) { return FallbackOf(c) >= 0; }

bool TextIsRightToLeft(const std::string& text) {
    std::u32string chars;
    bool mayBe = false;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        at += Utf8CodePointAt(text, at, c);
        chars += c;
        mayBe = mayBe || NeedsShaping(c);
    }
    // A text with no character of a right-to-left script reads left to right (and loads no
    // library to be told so).
    const FribidiCalls* fb = mayBe ? Fribidi() : nullptr;
    if (!fb) return false;
    std::vector<FriBidiCharType> types(chars.size());
    fb->fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(chars.data()),
                               static_cast<FriBidiStrIndex>(chars.size()), types.data());
    for (const FriBidiCharType type : types) {
        if (type == FRIBIDI_TYPE_LTR) return false;
        if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) return true;
    }
    return false;
}

void SetFallbackFontFiles(const std::vector<std::string>& files) {
    ForgetFallbacks(false);
    for (const std::string& file : files) AddFallback(file, 0);
}

void UseDesktopFallbackFonts() { ForgetFallbacks(true); }

TTextLayout LayOutText(TImageFont& font, const std::string& text) {
    TTextLayout layout;
    std::u32string chars;
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        at += Utf8CodePointAt(text, at, c);
        chars += c;
    }
    if (chars.empty()) return layout;
    // Each character's font.
    std::vector<int> fontOf(chars.size(), 0);
    const auto slot = [&](const TImageFontPtr& fallback) {
        const auto found = std::find(layout.fonts.begin() + 1, layout.fonts.end(), fallback);
        if (found != layout.fonts.end()) return static_cast<int>(found - layout.fonts.begin());
        layout.fonts.push_back(fallback);
        return static_cast<int>(layout.fonts.size()) - 1;
    };
    for (size_t k = 0; k < chars.size(); ++k) {
        const char32_t c = chars[k];
        if (c < 32) continue;
        if (k > 0 && fontOf[k - 1] != 0 && ClingsToPrevious(c) && FontOf(font, layout, fontOf[k - 1]).CanDraw(c)) {
            fontOf[k] = fontOf[k - 1];
            continue;
        }
        // (A joiner or a selector the font lacks draws nothing: no font is looked for.)
        if (font.CanDraw(c) || IsJoinerOrSelector(c)) continue;
        if (TImageFontPtr fallback = FallbackImageFont(c, font.Size(), font.Style())) fontOf[k] = slot(fallback);
    }
    const std::vector<int> levels = BidiLevels(chars);
    // Runs of one font, one level and one kind of script (a neutral character goes with the
    // characters before it where their font and level are its own).
    std::vector<Run> runs;
    for (size_t k = 0; k < chars.size(); ++k) {
        const char32_t c = chars[k];
        const bool shaped = NeedsShaping(c) || levels[k] % 2 == 1;
        const bool joins = !runs.empty() && runs.back().font == fontOf[k] && runs.back().level == levels[k] &&
                           (runs.back().shaped == shaped || IsNeutral(c));
        if (!joins) runs.push_back({k, k, fontOf[k], levels[k], shaped, {}, 0.0f});
        runs.back().end = k + 1;
    }
    for (Run& run : runs) {
        TImageFont& runFont = FontOf(font, layout, run.font);
        if (run.shaped) LayOutShaped(runFont, chars, run);
        else LayOutPlain(runFont, chars, run);
    }
    // The runs in the order they show: from the highest level down to the lowest odd one, every
    // stretch of runs at that level or above reversed.
    int highest = 0, lowestOdd = 1 << 30;
    for (const Run& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level % 2 == 1) lowestOdd = std::min(lowestOdd, run.level);
    }
    std::vector<size_t> order(runs.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    for (int level = highest; level >= lowestOdd; --level)
        for (size_t k = 0; k < order.size();) {
            if (runs[order[k]].level < level) {
                ++k;
                continue;
            }
            size_t end = k;
            while (end < order.size() && runs[order[end]].level >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            k = end;
        }
    for (size_t k : order) {
        for (TLaidGlyph g : runs[k].glyphs) {
            g.x += layout.width;
            layout.glyphs.push_back(g);
        }
        layout.width += runs[k].width;
    }
    float furthest = std::numeric_limits<float>::lowest();
    for (const TLaidGlyph& g : layout.glyphs) {
        layout.widestAdvance = std::max(layout.widestAdvance, FontOf(font, layout, g.font).GlyphAdvance(g.index));
        layout.mostBack = std::max(layout.mostBack, furthest - g.x);
        layout.mostRaised = std::max(layout.mostRaised, std::abs(g.y));
        furthest = std::max(furthest, g.x);
    }
    return layout;
}

TFontShaping::~TFontShaping() {
    if (hbFont_)
        if (const HbCalls* hb = Hb()) hb->hb_font_destroy(static_cast<hb_font_t*>(hbFont_));
}

const TTextLayout& TFontShaping::Layout(TImageFont& font, const std::string& text) {
    if (generation_ != State().generation || layouts_.size() >= kMostLayouts) {
        layouts_.clear();
        generation_ = State().generation;
    }
    const auto found = layouts_.find(text);
    if (found != layouts_.end()) return found->second;
    return layouts_[text] = LayOutText(font, text);
}

void* TFontShaping::HarfBuzzFont(TImageFont& font) {
    if (!hbTried_) {
        hbTried_ = true;
        if (const HbCalls* hb = Hb()) {
            hb_font_t* made = hb->hb_ft_font_create_referenced(font.Face());
            // Advances as the font draws its glyphs: hinted, as FreeType loads them to draw.
            const bool smooth = (font.Style() & SMOOTHFONT) != 0;
            hb->hb_ft_font_set_load_flags(made,
                                          FT_LOAD_DEFAULT | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO));
            hbFont_ = made;
        }
    }
    return hbFont_;
}
