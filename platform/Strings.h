// String helpers: trimming, case, and locale-independent number <-> text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Removes characters <= ' ' from both ends.
std::string Trim(std::string_view s);
// ASCII upper / lower case (bytes >= 0x80, i.e. the rest of UTF-8, are left alone).
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
// Upper case of every letter of any script (the simple one-to-one Unicode mapping: "ß" stays,
// "é" becomes "É"), whatever the process's locale.
std::string UpperUnicode(std::string_view s);
// The text in Unicode's composed normal form (NFC, by utf8proc): every letter written with its
// accent as one character where Unicode has it ("E" followed by the combining acute is "É"), so
// that every spelling of a text that Unicode holds to be the same is one. Text that is no UTF-8
// comes back as it was.
std::string NormalizedNfc(std::string_view s);
// True for a combining mark (Unicode's categories Mn, Mc and Me, by utf8proc): an accent, a vowel
// sign, an enclosing circle, which is drawn on the character before it and is nothing alone.
bool isCombiningMark(char32_t code);
// Case-insensitive (ASCII) equality.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Text to int, as every data file of the game writes numbers: leading blanks, optional sign, "$" hex or "%" binary,
// stops at the first character that does not fit, 0 when nothing fits. A decimal number is read as a real
// ("3.9" is 3, "1e3" 1000) and held within the 32-bit range ("99999999999999" and "1e300" are 2147483647);
// hex and binary give a 32-bit pattern ("$FFFFFFFF" is -1). The one reading of a whole number from any file.
int32_t StringToInt(std::string_view s);
// A whole token that is a decimal int within the 32-bit range: an optional sign, then digits and
// nothing else ("12x", "", " 1", "1e3" and "99999999999" are none). False leaves `out` as it was.
bool ParseWholeInt(std::string_view s, int32_t& out);
// Text to 64-bit int by the same rules.
int64_t StringToLong(std::string_view s);
// Text to float/double, independent of the C locale: leading blanks, sign, digits, ".",
// exponent; stops at the first character that does not fit; 0 when nothing fits.
float StringToFloat(std::string_view s);
double StringToDouble(std::string_view s);

// The text form of a float in the game's files: "%#.9g" ("0.500000000", "20.0000000").
std::string FloatToString(float f);
// Decimal text of an int.
std::string IntToString(int64_t i);

// Replaces every occurrence of `from` (non-empty) by `to`.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// The text with each byte that `pick` chooses written as `mark` and two upper-case hex digits
// ("%0D" with mark '%', "\7B" with mark '\'), every other byte as it is.
std::string EscapeBytes(std::string_view s, char mark, bool (*pick)(char c));

// UTF-8 <-> code points. Invalid bytes decode as U+FFFD.
std::u32string Utf8ToUtf32(std::string_view s);
// The code point Utf8ToUtf32 reads at byte `at` of s (before its end) into `cp`, and the bytes
// it takes: at least one (U+FFFD for a byte that begins no whole sequence).
size_t Utf8CodePointAt(std::string_view s, size_t at, char32_t& cp);
std::string Utf32ToUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t cp);
// Number of code points in a UTF-8 string.
size_t Utf8Length(std::string_view s);
// The length in bytes of the well-formed UTF-8 character at s[at] (its code point in `cp` when
// given); 0 for a byte that begins none (a stray byte, a sequence cut short, an overlong form, a
// surrogate, a value past U+10FFFF).
size_t Utf8CharLength(std::string_view s, size_t at, char32_t* cp = nullptr);
// True when the bytes are well-formed UTF-8 from end to end (plain ASCII is).
bool IsUtf8(std::string_view s);

// Text made fit for a line of the terminal or a log: well-formed UTF-8, tabs and backslashes
// kept, and control characters (C0 but the tab, DEL, C1) and bytes that are no UTF-8 written as
// \xNN ("\x1B", "\x07", "\x0D", "\x0A"): a name from the data folder, a package, a save or a
// server can neither move the cursor, set the terminal's title nor break its line. The one escape
// of every line the game prints: Print (engine/system/Error.h) and PrintErrorLine pass every line
// through it. A text made fit already comes back as it was, so a line is never escaped twice.
std::string ConsoleText(std::string_view text);
// The same escape of at most maxBytes of the text (from outside: a server's reply, a downloaded
// file's names), with each backslash doubled besides, so that such a text never fakes an escape;
// when cut, "..." and its whole length follow ("... (65536 bytes)").
std::string ConsoleExcerpt(std::string_view text, size_t maxBytes = 200);
// Writes one line (printf's format; ConsoleText of the result, then a line feed) on the error
// stream.
void PrintErrorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
