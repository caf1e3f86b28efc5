/*
 * Turns numbers into text and back, changes letter case, and checks, decodes and escapes UTF-8,
 * with results kept apart from the process's locale. The readers of real numbers share
 * NumberPrefix, which cuts out exactly the characters that std::from_chars may see. UTF-8 is read
 * in two ways: Utf8CodePointAt always moves on, giving U+FFFD for a byte that begins no whole
 * sequence, and serves the conversions; Utf8CharLength answers 0 for malformed bytes and serves
 * IsUtf8 and the console escape. PrintErrorLine formats first and escapes afterwards, so the
 * arguments are escaped along with the format. The only objects kept between calls are the two
 * locales, each made on first use.
 */
#include "platform/Strings.h"

#include "platform/Maths.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#include <wctype.h>

#include <utf8proc.h>

std::string Trim(std::string_view s) {
    // The text kept is [b, e). Text of blanks alone ends with b == e and gives an empty string.
    // The bytes are compared unsigned, since as signed chars the bytes of UTF-8 letters would be
    // negative and count as blanks.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string UpperUnicode(std::string_view s) {
    // The C.UTF-8 locale's tables, made once: the process's own locale plays no part.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    // Without that locale on the system, only the ASCII letters are raised.
    if (utf8 == static_cast<locale_t>(0)) return Upper(s);
    std::string out;
    // A first guess only: a letter's upper case can differ in length, and an undecodable byte
    // becomes the three bytes of U+FFFD.
    out.reserve(s.size());
    for (char32_t cp : Utf8ToUtf32(s))
        AppendUtf8(out, static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), utf8)));
    return out;
}

bool isCombiningMark(char32_t code) {
    // Tested before the cast, which would turn values from 0x80000000 up into negative numbers.
    if (code > 0x10FFFF) return false;
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

std::string NormalizedNfc(std::string_view s) {
    // Empty text leaves here too, as all_of holds for an empty range.
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(s);  // (plain ASCII is in every normal form)
    // utf8proc allocates this buffer with malloc and hands it over, so it must be released with
    // free once copied. The size is passed explicitly, so a zero byte within the text does not end
    // it.
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()), static_cast<utf8proc_ssize_t>(s.size()),
                     &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // A negative length is utf8proc's error code, for instance for malformed UTF-8; there is then
    // no buffer to free.
    if (length < 0 || !mapped) return std::string(s);
    std::string out(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
    std::free(mapped);
    return out;
}

static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // ASCII case never changes a length, so different sizes settle it; equal sizes also keep b[i]
    // within bounds below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

int64_t StringToLong(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    bool neg = false;
    // The sign stands before the base mark: "-$10" is -16, while "$-10" is 0 because the "-" is no
    // digit.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i < s.size() && s[i] == '%') {
        base = 2;
        ++i;
    }
    // Gathered unsigned, so that too many digits wrap modulo 2^64 instead of overflowing a signed
    // type; "$FFFFFFFFFFFFFFFF" becomes -1.
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // Letters were accepted above whatever the base; here "12a" stops at 12 and "%102" at
        // binary 10, which is 2.
        if (d >= base) break;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    // Negation in unsigned arithmetic, which also holds for 2^63: "-9223372036854775808" gives the
    // lowest int64_t, whose positive counterpart does not exist.
    if (neg) v = ~v + 1;
    return static_cast<int64_t>(v);
}

bool ParseWholeInt(std::string_view s, int32_t& out) {
    // from_chars takes a "-" but no "+".
    const std::string_view digits = !s.empty() && s[0] == '+' ? s.substr(1) : s;
    // With the "+" taken off, "+-5" would otherwise pass as -5.
    if (digits.empty() || digits[0] == '+' || (digits[0] == '-' && s[0] == '+')) return false;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The error covers missing digits and values out of range; the end pointer catches leftovers
    // such as the "x" of "12x", where 12 was already read into the local value.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    out = value;
    return true;
}

// Finds the longest prefix (after blanks) that reads as a decimal real number.
static std::string_view NumberPrefix(std::string_view s, bool& plusSign) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    size_t start = i;
    plusSign = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        plusSign = s[i] == '+';
        ++i;
    }
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "-" are
    // not.
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is tried with a second index and taken only when a digit follows: "2em" and
        // "2e+" both read as 2.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    // A view into the caller's text, with the blanks dropped and the sign kept.
    return s.substr(start, i - start);
}

template <typename T>
static T ParseReal(std::string_view s) {
    bool plus = false;
    std::string_view num = NumberPrefix(s, plus);
    if (num.empty()) return 0;
    // from_chars refuses a leading "+", though it takes a "-".
    if (plus) num.remove_prefix(1);
    T v = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small: the nearest reading (infinity or zero, with the sign), from
        // the C library's parser under the fixed "C" locale, whatever the program's locale.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (!cLocale) return 0;
        // Copied into a string because strtold_l needs a terminating zero, which a view does not
        // promise.
        return static_cast<T>(strtold_l(std::string(num).c_str(), nullptr, cLocale));
    }
    return v;
}

float StringToFloat(std::string_view s) { return ParseReal<float>(s); }
double StringToDouble(std::string_view s) { return ParseReal<double>(s); }

int32_t StringToInt(std::string_view s) {
    // This scan only chooses the way of reading. Both readers get the whole of s and skip the
    // blanks and sign again, so the sign is not lost.
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // "$" hex and "%" binary write a 32-bit pattern (a colour "$FFFFFFFF" is -1).
    if (i < s.size() && (s[i] == '$' || s[i] == '%'))
        return static_cast<int32_t>(static_cast<uint32_t>(StringToLong(s)));
    // A decimal number is read whole ("1e3", "2.5") and held at the ends of the range: a counter
    // of 99999999999999 in a file is 2147483647, never what is left of it modulo 2^32. (A double
    // holds every int exactly.)
    return TruncToInt(ParseReal<double>(s));
}

// snprintf follows LC_NUMERIC; the game never changes it, but a library might. Force ".".
static std::string FixDecimalPoint(const char* buf) {
    // "%g" without the grouping flag writes no thousands separators, so a comma here can only be
    // the decimal point.
    std::string r(buf);
    for (char& c : r)
        if (c == ',') c = '.';
    return r;
}

std::string FloatToString(float f) {
    char buf[64];
    // Nine significant digits are enough to read the same float back; "#" keeps the point and the
    // trailing zeros.
    std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(f));
    return FixDecimalPoint(buf);
}

std::string IntToString(int64_t i) { return std::to_string(i); }

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern would be found at every position without moving pos, and the loop would
    // never end.
    if (from.empty()) return std::string(s);
    std::string r;
    size_t pos = 0;
    while (true) {
        size_t f = s.find(from, pos);
        if (f == std::string_view::npos) break;
        r.append(s.substr(pos, f - pos));
        r.append(to);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: "a" to "aa" ends, and "aaa" with "aa" to "b" gives "ba".
        pos = f + from.size();
    }
    r.append(s.substr(pos));
    return r;
}

std::string EscapeBytes(std::string_view s, char mark, bool (*pick)(char c)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (pick(c)) {
            // Unsigned, as a negative char shifted right would index outside the table. 0x7B gives
            // entries 7 and 11, "7B".
            const auto u = static_cast<unsigned char>(c);
            out += mark;
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// substr clamps to the end of s, so a text shorter than p compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view x) {
    // The size test comes first because the subtraction would wrap for a shorter s.
    return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}
bool StartsWithNoCase(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && EqualsNoCase(s.substr(0, p.size()), p);
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past the last code point have no UTF-8 form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9: the upper bits give 0xC3, the lower six 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf8CodePointAt(std::string_view s, size_t at, char32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Set before the checks, so that each early return leaves U+FFFD behind.
    cp = U'\uFFFD';
    // One byte is consumed on failure, not the length announced, so a good character after a
    // broken sequence survives: E2 82 41 reads as U+FFFD, U+FFFD, "A".
    if (len == 0 || at + len > s.size()) return 1;
    char32_t value = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[at + k]);
        if ((cc >> 6) != 2) return 1;
        value = (value << 6) | (cc & 0x3F);
    }
    cp = value;
    return len;
}

std::u32string Utf8ToUtf32(std::string_view s) {
    std::u32string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        i += Utf8CodePointAt(s, i, cp);
        r += cp;
    }
    return r;
}

std::string Utf32ToUtf8(std::u32string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char32_t c : s) AppendUtf8(r, c);
    return r;
}

size_t Utf8Length(std::string_view s) {
    // Counts the bytes that are not continuation bytes (10xxxxxx), without decoding; the count
    // relies on well-formed text.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t Utf8CharLength(std::string_view s, size_t at, char32_t* cp) {
    if (at >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[at]);
    size_t more;
    char32_t value;
    if (c < 0x80) {
        more = 0, value = c;
    } else if ((c & 0xE0) == 0xC0) {
        more = 1, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3, value = c & 0x07;
    } else {
        return 0;
    }
    // The last byte needed is s[at + more]; a sequence cut off by the end of the text is refused
    // before it is read.
    if (at + more >= s.size() && more > 0) return 0;
    for (size_t k = 1; k <= more; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[at + k]);
        if ((n & 0xC0) != 0x80) return 0;
        value = (value << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((more == 1 && value < 0x80) || (more == 2 && value < 0x800) || (more == 3 && value < 0x10000) ||
        value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    // Written only on success; after a 0 the caller's variable is unchanged.
    if (cp) *cp = value;
    return more + 1;
}

bool IsUtf8(std::string_view s) {
    for (size_t at = 0; at < s.size();) {
        if (static_cast<unsigned char>(s[at]) < 0x80) {
            ++at;
            continue;
        }
        const size_t length = Utf8CharLength(s, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

namespace {
// The text's start made fit for the terminal, up to maxBytes of output, backslashes doubled or
// not; `used` tells how much was read.
std::string ConsoleTextUpTo(std::string_view text, size_t maxBytes, bool doubleBackslashes, size_t& used) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // ConsoleText passes the largest size_t as its limit, so reserving maxBytes alone would throw.
    out.reserve(std::min(text.size(), maxBytes));
    size_t i = 0;
    // The limit is tested between characters, each of which is written whole. The output can
    // therefore pass maxBytes by up to seven bytes, when a two-byte C1 character becomes two
    // escapes.
    while (i < text.size() && out.size() < maxBytes) {
        char32_t cp = 0;
        const size_t length = Utf8CharLength(text, i, &cp);
        // Control characters (C0 but the tab, DEL and C1) and stray bytes are shown by their value.
        if (length == 0 || (cp < 0x20 && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            // A stray byte is escaped alone and reading resumes at the next one; a C1 character
            // shows both its bytes, U+009B as "\xC2\x9B".
            const size_t n = length == 0 ? 1 : length;
            for (size_t k = 0; k < n; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
            i += n;
        } else if (cp == '\\' && doubleBackslashes) {
            out += "\\\\";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    used = i;
    return out;
}
}  // namespace

std::string ConsoleText(std::string_view text) {
    size_t used = 0;
    return ConsoleTextUpTo(text, static_cast<size_t>(-1), false, used);
}

std::string ConsoleExcerpt(std::string_view text, size_t maxBytes) {
    size_t used = 0;
    std::string out = ConsoleTextUpTo(text, maxBytes, true, used);
    // Compares bytes read, not written, so text that merely grew by escaping is not marked as cut.
    if (used < text.size()) out += "... (" + IntToString(static_cast<int64_t>(text.size())) + " bytes)";
    return out;
}

void PrintErrorLine(const char* format, ...) {
    // Most lines fit the small buffer; a longer one is formatted again at its length (the list
    // started anew rather than copied).
    // (clang-tidy's analyzer, run over several files at once, loses the va_start of this list.)
    char small[512];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(args);
    std::string line;
    // vsnprintf returns the length the whole text needs, without the terminator, so exactly 512 is
    // already too long. An error or an empty result leaves the line empty, and only a line feed is
    // printed.
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        line.resize(static_cast<size_t>(n));
        va_start(args, format);
        // The extra byte is for the terminator, which lands on the string's own closing zero.
        std::vsnprintf(line.data(), line.size() + 1, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized)
        va_end(args);
    }
    // The line feed is added after the escape, which would turn it into "\x0A"; for the same
    // reason a format should not end with one.
    const std::string shown = ConsoleText(line) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fflush(stderr);
}
