/*
 * Reads ini text into sections of key and value pairs, looks values up, and writes the sections
 * back as text. Loading runs from file to text to a flat token list, which ParseIniText walks with
 * one shared position, handing each section to ParseIniBlock. Values stay text in memory and are
 * turned into numbers on each request. Lookups ignore case, and both reading and setting use the
 * first pair of a key, so they agree when a key occurs twice.
 */
#include "engine/data/IniFile.h"

#include "engine/system/Error.h"
#include "engine/data/BlockFile.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace {

bool IsFlag(std::string_view s, std::string_view word) { return EqualsNoCase(s, word); }

// The text without its last character (a whole UTF-8 sequence).
std::string_view DropLastChar(std::string_view s) {
    if (s.empty()) return s;
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping back over them finds the lead
    // byte, so a two-byte character goes as a whole instead of leaving half of it behind.
    size_t n = s.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// The text without its first character (a whole UTF-8 sequence).
std::string_view DropFirstChar(std::string_view s) {
    if (s.empty()) return s;
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(n);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TIniParam

std::string TIniParam::ToString() const { return id + " = " + data; }

int TIniParam::GetBool() const {
    if (IsFlag(data, "TRUE")) return 1;
    if (IsFlag(data, "FALSE")) return 0;
    // Going through the real number keeps fractions: "0.5" gives 1 here, while GetInt truncates it
    // to 0.
    return GetFloat() != 0.0f ? 1 : 0;
}

float TIniParam::GetFloat() const {
    if (IsFlag(data, "TRUE")) return 1.0f;
    return StringToFloat(data);
}

int32_t TIniParam::GetInt() const {
    if (IsFlag(data, "TRUE")) return 1;
    return StringToInt(data);
}

// ---------------------------------------------------------------------------------------------
// TIniBlock

std::string TIniBlock::ToString() const {
    std::string out = "[" + name + "]\n";
    for (const auto& p : params)
        if (p) out += p->ToString() + "\n";
    return out;
}

// A missing key and a key with empty data look the same to the caller.
std::string TIniBlock::GetParam(std::string_view key) const {
    for (const auto& p : params)
        if (p && NamesEqual(p->id, key)) return p->data;
    return std::string();
}

int32_t TIniBlock::GetParamInt(std::string_view key) const {
    // A temporary pair lends its conversion, so that "TRUE" and truncation follow the same rules
    // as in TIniParam.
    TIniParam p;
    p.data = GetParam(key);
    return p.GetInt();
}

float TIniBlock::GetParamFloat(std::string_view key) const {
    TIniParam p;
    p.data = GetParam(key);
    return p.GetFloat();
}

// Stores key and value as given, unlike CreateIniParam: "Bob" is saved as "Bob" but reads back as
// "BOB". A value with a space or "=" in it is split into several tokens on loading.
void TIniBlock::SetParam(const std::string& key, const std::string& value) {
    for (const auto& p : params)
        if (p && NamesEqual(p->id, key)) {
            p->data = value;
            return;
        }
    auto p = std::make_shared<TIniParam>();
    p->id = key;
    p->data = value;
    params.push_back(std::move(p));
}

void TIniBlock::SetParamInt(const std::string& key, int32_t value) { SetParam(key, std::to_string(value)); }

// Nine significant digits are enough to tell any two finite 32-bit floats apart.
void TIniBlock::SetParamFloat(const std::string& key, float value) { SetParam(key, FloatToString(value)); }

// ---------------------------------------------------------------------------------------------
// Reading and writing

TIniBlockPtr CreateIniBlock(const std::string& name) {
    auto b = std::make_shared<TIniBlock>();
    b->name = name;
    return b;
}

TIniParamPtr CreateIniParam(std::string_view key, std::string_view value) {
    auto p = std::make_shared<TIniParam>();
    p->id = NameUpper(key);
    p->data = NameUpper(value);
    return p;
}

// Cuts the text at each separator: "A=1" gives "A", "=", "1", just as "A = 1" does, because empty
// pieces between separators are dropped.
std::vector<std::string> TokenizeIniText(std::string_view text) {
    std::vector<std::string> tokens;
    size_t start = 0;
    auto flush = [&](size_t end) {
        std::string t = Trim(text.substr(start, end - start));
        if (!t.empty()) tokens.push_back(std::move(t));
    };
    // Stops once the count passes the limit, which is all IniTextOverBudget has to know. One pass
    // can add two tokens, a word and its "=".
    for (size_t i = 0; i < text.size() && tokens.size() <= kMaxIniWords; ++i) {
        char c = text[i];
        if (c == ' ' || c == '=' || c == '\n') {
            flush(i);
            if (c == '=') tokens.emplace_back("=");
            start = i + 1;
        }
    }
    // The last word may have no separator after it.
    if (tokens.size() <= kMaxIniWords) flush(text.size());
    return tokens;
}

bool IniTextOverBudget(const std::vector<std::string>& tokens, const std::string& name) {
    if (tokens.size() <= kMaxIniWords) return false;
    Error("The file " + (name.empty() ? std::string("(in memory)") : name) + " holds more than " +
              std::to_string(kMaxIniWords) + " words; it is not read!",
          Here());
    return true;
}

TIniBlockPtr ParseIniBlock(const std::string& header, const std::vector<std::string>& tokens, size_t& pos) {
    // The first and last characters go without a check that they are brackets, so the header must
    // be a single token: "[AUDIO]" gives AUDIO.
    auto block = CreateIniBlock(std::string(DropLastChar(DropFirstChar(header))));
    std::string key;
    int count = 0;
    // Reading the first character is valid because tokens are never empty. Any token starting with
    // "[" ends the section, even in the place of a value.
    while (pos < tokens.size() && tokens[pos][0] != '[') {
        const std::string& t = tokens[pos++];
        if (count == 0) key = t;
        if (count == 2) block->params.push_back(CreateIniParam(key, t));
        // Counts key, "=", value; the middle token is not checked and an unfinished group at the
        // end is dropped. Pairs must be exactly three tokens: in "A = b c" the c becomes the next
        // key and shifts the groups after it.
        count = (count + 1) % 3;
    }
    return block;
}

TIniBlockList ParseIniText(std::string_view text, const std::string& name) {
    TIniBlockList blocks;
    std::vector<std::string> tokens = TokenizeIniText(text);
    if (IniTextOverBudget(tokens, name)) return blocks;
    size_t pos = 0;
    while (pos < tokens.size()) {
        const std::string& t = tokens[pos++];
        if (t[0] != '[') continue;  // text outside a section is ignored
        // ParseIniBlock moves pos on to the next header or the end, so the loop continues there.
        blocks.push_back(ParseIniBlock(t, tokens, pos));
    }
    return blocks;
}

TIniBlockList LoadIniFile(const std::string& path, FileKind kind) {
    const auto text = LoadTextOrReport(path, Here(), kind);
    if (!text) return {};
    return ParseIniText(*text, path);
}

std::string IniBlocksToText(const TIniBlockList& blocks) {
    std::string out;
    // The extra line feed leaves a blank line between sections, which the tokenizer ignores.
    for (const auto& b : blocks)
        if (b) out += b->ToString() + "\n";
    return out;
}

bool SaveIniFile(const TIniBlockList& blocks, const std::string& path) {
    if (!SaveText(IniBlocksToText(blocks), path)) {
        Error("Couldn't write ini file! Url = " + path, Here());
        return false;
    }
    return true;
}
