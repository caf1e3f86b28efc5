/*
 * Turns settings text into blocks of pairs, and plain text into lines. A loader fetches the text,
 * the tokenizer cuts it up, and one shared token queue passes from the outer loop to the block
 * parser and back. Each block consumes its own tokens, so the outer loop always resumes at the
 * next opening token or at the end.
 */
#include "online/EnBlock.h"

#include "engine/data/BlockFile.h"
#include "engine/data/IniFile.h"
#include "engine/media/TxtFile.h"
#include "engine/system/Error.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace {

// The text without its last character (a whole UTF-8 sequence).
std::string DropLastCharacter(const std::string& s) {
    if (s.empty()) return s;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for 41 C3 A9, end goes
    // from 2 to 1 and "A" is kept.
    size_t end = s.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

}  // namespace

std::string TEnParam::ToString() const { return id + " = " + data; }

std::string TEnBlock::ToString() const {
    std::string out = "[ " + name + " ]\n";
    for (const TEnParamPtr& p : params) out += p->ToString() + "\n";
    return out;
}

std::string TEnBlock::GetParam(const std::string& key) const {
    // Both sides are folded because id is a public field and may have been set without
    // ParseEnParam.
    const std::string wanted = NameUpper(key);
    for (const TEnParamPtr& p : params)
        if (NameUpper(p->id) == wanted) return p->data;
    return "";
}

int TEnBlock::GetParamInt(const std::string& key) const { return StringToInt(GetParam(key)); }

float TEnBlock::GetParamFloat(const std::string& key) const { return StringToFloat(GetParam(key)); }

TEnParamPtr ParseEnParam(const std::string& key, const std::string& value) {
    auto p = std::make_shared<TEnParam>();
    p->id = NameUpper(key);
    p->data = NameUpper(value);
    return p;
}

TEnBlockPtr ParseEnBlock(const std::string& openingToken, std::deque<std::string>& tokens) {
    auto block = std::make_shared<TEnBlock>();
    // "[NEWS]" gives "NEWS". The empty check matters because substr(1) throws on an empty string.
    block->name = openingToken.empty() ? "" : DropLastCharacter(openingToken.substr(1));
    std::string triple[3];
    int count = 0;
    // A value that begins with "[" also ends the block: in "KEY = [X", KEY is dropped and "[X"
    // opens the next one.
    while (!tokens.empty() && tokens.front()[0] != '[') {
        triple[count++] = std::move(tokens.front());
        tokens.pop_front();
        if (count == 3) {
            // The separator (normally "=") is not examined.
            block->params.push_back(ParseEnParam(triple[0], triple[2]));
            count = 0;
        }
    }
    return block;
}

std::vector<TEnBlockPtr> ParseEnBlockText(const std::string& text, const std::string& name) {
    std::vector<std::string> list = TokenizeIniText(text);
    if (IniTextOverBudget(list, name)) return {};
    std::deque<std::string> tokens(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    std::vector<TEnBlockPtr> blocks;
    while (!tokens.empty()) {
        std::string token = std::move(tokens.front());
        tokens.pop_front();
        // Only tokens ahead of the first "[" are skipped here.
        if (token[0] == '[') blocks.push_back(ParseEnBlock(token, tokens));
    }
    return blocks;
}

std::vector<TEnBlockPtr> LoadEnBlockFile(const std::string& url) {
    const auto text = LoadTextOrReport(url, Here());
    // The caller gets the same empty list for a missing file and for one without blocks.
    return text ? ParseEnBlockText(*text, url) : std::vector<TEnBlockPtr>{};
}

std::vector<std::string> LoadTextLines(const std::string& url) {
    const auto text = LoadTextOrReport(url, Here());
    return text ? SplitTxtLines(*text) : std::vector<std::string>{};
}
