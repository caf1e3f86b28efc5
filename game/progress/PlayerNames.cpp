#include "game/progress/PlayerNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "platform/Strings.h"

namespace {

// A character that draws nothing: a control character (C0, DEL, C1); one of Unicode's
// default-ignorable code points (the soft hyphen, the combining grapheme joiner, the Arabic letter
// mark, the Hangul fillers, the Khmer inherent vowels, the Mongolian variation selectors and
// vowel separator, zero-width spaces and joiners, the marks of writing direction, the word joiner
// and its kin, the variation selectors, the byte-order mark, the noncharacters before the
// specials, the shorthand format controls, the musical beam and slur controls, the tag
// characters and the variation selectors' supplement); or a character drawn blank: the line and
// paragraph separators, the interlinear annotation marks and the blank braille pattern.
bool isInvisible(char32_t code) {
    if (code < 32 || code == 127 || (code >= 0x80 && code <= 0x9F)) return true;
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kInvisible[] = {
        {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},     {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F}, {0x2800, 0x2800},
        {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB},
        {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const Range& r : kInvisible)
        if (code >= r.first && code <= r.last) return true;
    return false;
}

// A space of any script (trimmed from the ends of a name).
bool isSpace(char32_t code) {
    return code == ' ' || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
           code == 0x205F || code == 0x3000;
}

// The capital letters with one accent, grouped by the accent: a letter followed by its combining
// accent is compared as the letter with the accent.
struct Accented {
    char32_t accent;
    std::u32string_view letters, bases;
};
constexpr Accented kAccented[] = {
    {0x300, U"ÀÈÌÒÙ", U"AEIOU"},
    {0x301, U"ÁÉÍÓÚÝĆĹŃŔŚŹ", U"AEIOUYCLNRSZ"},
    {0x302, U"ÂÊÎÔÛĈĜĤĴŜŴŶ", U"AEIOUCGHJSWY"},
    {0x303, U"ÃÑÕĨŨ", U"ANOIU"},
    {0x304, U"ĀĒĪŌŪ", U"AEIOU"},
    {0x306, U"ĂĔĞĬŎŬ", U"AEGIOU"},
    {0x307, U"ĊĖĠİŻ", U"CEGIZ"},
    {0x308, U"ÄËÏÖÜŸ", U"AEIOUY"},
    {0x30A, U"ÅŮ", U"AU"},
    {0x30B, U"ŐŰ", U"OU"},
    {0x30C, U"ČĎĚĽŇŘŠŤŽ", U"CDELNRSTZ"},
    {0x327, U"ÇĢĶĻŅŖŞŢ", U"CGKLNRST"},
    {0x328, U"ĄĘĮŲ", U"AEIU"},
};

// How the name fonts draw one character: not at all (no pixels, no advance), blank (no pixels:
// a space), or shown, told apart by a hash of its drawings in every name font.
struct Drawn {
    enum Kind { Nothing, Blank, Shown } kind = Shown;
    uint64_t drawing = 0;
    bool operator==(const Drawn&) const = default;
};

std::vector<TImageFontPtr> gNameFonts;
// The drawings of the characters met so far, and the fonts they were drawn in.
std::unordered_map<char32_t, Drawn> gDrawn;
std::vector<TImageFontPtr> gDrawnIn;

// FNV-1a, 64 bits.
void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < size; ++k) hash = (hash ^ bytes[k]) * 0x100000001B3ull;
}

Drawn DrawnAs(char32_t code) {
    std::vector<TImageFontPtr> fonts = gNameFonts;
    if (fonts.empty()) fonts.push_back(DefaultImageFont());
    std::erase(fonts, nullptr);
    if (fonts != gDrawnIn) {
        gDrawn.clear();
        gDrawnIn = fonts;
    }
    if (const auto found = gDrawn.find(code); found != gDrawn.end()) return found->second;
    Drawn drawn;
    uint64_t hash = 0xCBF29CE484222325ull;
    bool blank = true, moves = false;
    // A character none of the fonts can draw shows as the missing-glyph box that every such
    // character shares: it is told apart by what it is (a name in a script the fonts lack is
    // never alike another for its boxes).
    const bool drawable =
        std::any_of(fonts.begin(), fonts.end(), [&](const auto& font) { return font->CanDraw(code); });
    if (!drawable) Mix(hash, &code, sizeof code);
    for (const auto& font : fonts) {
        const TGlyphDrawing d = font->Drawing(code);
        blank = blank && d.isBlank();
        moves = moves || d.advance != 0.0f;
        const int place[] = {d.left, d.top, d.width, d.height};
        Mix(hash, &d.advance, sizeof d.advance);
        Mix(hash, place, sizeof place);
        Mix(hash, d.coverage.data(), d.coverage.size());
    }
    // (No font at all: each character is its own, as above.)
    if (!fonts.empty() && blank) drawn.kind = moves ? Drawn::Blank : Drawn::Nothing;
    drawn.drawing = drawn.kind == Drawn::Shown ? hash : 0;
    return gDrawn[code] = drawn;
}

}  // namespace

std::string PlayerName(const std::string& text) {
    std::u32string shown;
    for (char32_t code : Utf8ToUtf32(text))
        if (!isInvisible(code)) shown += code;
    // (Composed once the characters that draw nothing are out: they would hold a letter and its
    // accent apart.)
    const std::u32string name = Utf8ToUtf32(NormalizedNfc(Utf32ToUtf8(shown)));
    size_t begin = 0, end = name.size();
    while (begin < end && isSpace(name[begin])) ++begin;
    while (end > begin && isSpace(name[end - 1])) --end;
    return Utf32ToUtf8(std::u32string_view(name).substr(begin, end - begin));
}

void SetPlayerNameFonts(const std::vector<TImageFontPtr>& fonts) {
    gNameFonts = fonts;
    gDrawn.clear();
    gDrawnIn.clear();
}

const std::vector<TImageFontPtr>& PlayerNameFonts() { return gNameFonts; }

std::string PlayerNameKey(const std::string& name) {
    std::vector<Drawn> drawn;
    // (Capitals composed again: a capital may have no one character with its accent.)
    for (char32_t code : Utf8ToUtf32(NormalizedNfc(UpperUnicode(PlayerName(name))))) {
        if (isSpace(code)) {
            drawn.push_back({Drawn::Blank});
            continue;
        }
        // A letter followed by its accent: the letter with the accent, whatever script the
        // letter is of (as long as it draws as the Latin one).
        bool joined = false;
        for (const Accented& a : kAccented) {
            if (code != a.accent || drawn.empty()) continue;
            for (size_t k = 0; k < a.bases.size() && !joined; ++k)
                if (drawn.back() == DrawnAs(a.bases[k])) {
                    drawn.back() = DrawnAs(a.letters[k]);
                    joined = true;
                }
        }
        if (joined) continue;
        const Drawn d = DrawnAs(code);
        if (d.kind != Drawn::Nothing) drawn.push_back(d);
    }
    // Blanks at either end show nothing.
    auto first = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.kind == Drawn::Shown; });
    auto last = std::find_if(drawn.rbegin(), drawn.rend(), [](const Drawn& d) { return d.kind == Drawn::Shown; });
    std::string key;
    for (auto it = first; it != drawn.end() && it < last.base(); ++it) {
        if (it->kind == Drawn::Blank) {
            key += ' ';
            continue;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(it->drawing));
        key += hex;
    }
    return key;
}

bool isPlayerNameCharacter(int code) {
    if (code <= 32 || isInvisible(static_cast<char32_t>(code)) || isSpace(static_cast<char32_t>(code))) return false;
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    return DrawnAs(static_cast<char32_t>(code)).kind == Drawn::Shown;
}

bool isPlayerNameShown(const std::string& name) {
    for (char32_t code : Utf8ToUtf32(PlayerName(name)))
        if (!isSpace(code) && !isCombiningMark(code) && DrawnAs(code).kind == Drawn::Shown) return true;
    return false;
}

bool isPlayerNameCharacterAfter(const std::string& entry, int code) {
    if (!isPlayerNameCharacter(code)) return false;
    return !isCombiningMark(static_cast<char32_t>(code)) || isPlayerNameShown(entry);
}

bool isPlayerNameTaken(const std::string& name, const std::vector<std::string>& names, const std::string& own) {
    const std::string key = PlayerNameKey(name);
    if (key.empty()) return false;
    const std::string ownKey = PlayerNameKey(own);
    for (const std::string& other : names) {
        const std::string otherKey = PlayerNameKey(other);
        if (!ownKey.empty() && otherKey == ownKey) continue;
        if (otherKey == key) return true;
    }
    return false;
}

bool isPlayerNameDrawable(int code) {
    if (code < 0 || code > 0x10FFFF) return false;
    std::vector<TImageFontPtr> fonts = gNameFonts;
    if (fonts.empty()) fonts.push_back(DefaultImageFont());
    return std::any_of(fonts.begin(), fonts.end(),
                       [&](const auto& font) { return font && font->CanShow(static_cast<char32_t>(code)); });
}
