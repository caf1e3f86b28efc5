/*
 * Turns small typed values (integer, float, string) into one-line texts and back, and keeps lists
 * of them in a component that saves to a block file. A value writes itself through BuildForm,
 * which escapes its texts only when the separator occurs in one of them. Reading goes the other
 * way: SplitForm cuts and unescapes the text, the type letter picks the kind, and FillFromPieces
 * fills the fields. The component's Save writes a count and numbered entries, and Load collects
 * those entries by number before rebuilding the values, so the two must agree on names and
 * numbering.
 */
#include "engine/screen/DataComponent.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/basics/Basics.h"
#include "engine/data/Keyframes.h"
#include "engine/screen/GameObject.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/Strings.h"

namespace {

// "|" and "%" inside an escaped form.
std::string EscapeText(const std::string& text) {
    // The percent sign is escaped as well as the bar, otherwise a text already holding "%7C" would
    // come back as a bar. "50%|a" becomes "50%25%7Ca".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%') out += "%25";
        else if (c == '|') out += "%7C";
        else out += c;
    }
    return out;
}

// Undoes EscapeText; any other "%" stays as it stands.
std::string UnescapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign, so a text ending in "%7" is copied
        // unchanged. Stepping over the code also stops its output from being decoded twice:
        // "%257C" gives "%7C", not a bar.
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string code = Upper(text.substr(i + 1, 2));
            if (code == "7C") {
                out += '|';
                i += 2;
                continue;
            }
            if (code == "25") {
                out += '%';
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The saved form of a value; escaped only when one of its texts holds "|".
std::string BuildForm(const char* letter, const std::string& name, const std::string& def, const std::string& value,
                      int32_t id) {
    // A percent sign alone does not call for escaping, because the plain form is never unescaped
    // on reading.
    const bool escape = name.find('|') != std::string::npos || def.find('|') != std::string::npos ||
                        value.find('|') != std::string::npos;
    if (!escape) return std::string(letter) + "|" + name + "|" + def + "|" + value + "|" + IntToString(id);
    // The "%" after the type letter is the only mark that tells SplitForm to unescape. An integer
    // named "a|b" with default 0, value 5 and id 3 gives "I%|a%7Cb|0|5|3".
    return std::string(letter) + "%|" + EscapeText(name) + "|" + EscapeText(def) + "|" + EscapeText(value) + "|" +
           IntToString(id);
}

// The pieces of a saved form with piece 0 reduced to its upper-case type letter and, for an
// escaped form, the texts unescaped.
std::vector<std::string> SplitForm(const std::string& form) {
    std::vector<std::string> pieces = SplitString(form, "|");
    if (pieces.empty()) return pieces;
    pieces[0] = Upper(pieces[0]);
    if (pieces[0].size() == 2 && pieces[0][1] == '%') {
        pieces[0].resize(1);
        // Unescaping has to wait until after the split, since a restored bar would otherwise be
        // taken for a separator.
        for (size_t i = 1; i < pieces.size(); ++i) pieces[i] = UnescapeText(pieces[i]);
    }
    return pieces;
}

bool Has(const std::vector<std::string>& pieces, size_t i) { return i < pieces.size(); }

// A value's text form, and back, by its type.
std::string WriteValue(int32_t v) { return IntToString(v); }
std::string WriteValue(float v) { return FloatToString(v); }
std::string WriteValue(const std::string& v) { return v; }
void ReadValue(const std::string& s, int32_t& v) { v = StringToInt(s); }
void ReadValue(const std::string& s, float& v) { v = StringToFloat(s); }
void ReadValue(const std::string& s, std::string& v) { v = s; }

// The type letter of each kind's saved form.
const char* FormLetter(const TAppDataInt&) { return "I"; }
const char* FormLetter(const TAppDataFloat&) { return "F"; }
const char* FormLetter(const TAppDataString&) { return "S"; }

// Fills the common fields and reads the default and value texts as the kind's type.
template <class Kind>
void FillFromPieces(Kind& data, const std::vector<std::string>& pieces) {
    // A piece that is absent leaves its field as it was, so a short form read into an existing
    // value changes only the leading fields.
    if (Has(pieces, 1)) data.name = pieces[1];
    if (Has(pieces, 2)) ReadValue(pieces[2], data.DefaultValue);
    if (Has(pieces, 3)) ReadValue(pieces[3], data.Value);
    if (Has(pieces, 4)) data.id = StringToInt(pieces[4]);
}

template <class Kind>
std::shared_ptr<Kind> DataFromPieces(const std::vector<std::string>& pieces) {
    auto data = std::make_shared<Kind>();
    FillFromPieces(*data, pieces);
    return data;
}

template <class Kind, class V>
std::shared_ptr<Kind> NamedData(const std::string& name, V value) {
    auto data = std::make_shared<Kind>();
    data->name = name;
    data->Value = std::move(value);
    return data;
}

// "FIELD" + a decimal number without leading zeros (any case); the number, or 0.
int64_t FieldNumber(const std::string& entryName) {
    // Six characters is the prefix plus at least one digit.
    if (entryName.size() < 6 || !StartsWithNoCase(entryName, "Field")) return 0;
    const std::string digits = entryName.substr(5);
    // Refusing a leading zero keeps "Field01" from standing in for "Field1". At most ten digits
    // are accepted, so the sum below stays under 10^10 and cannot overflow 64 bits.
    if (digits[0] == '0' || digits.size() > 10) return 0;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

template <class Kind, class V>
std::string TAppDataValue<Kind, V>::ToString() {
    // The cast to the concrete kind selects the FormLetter overload, and with it the letter that
    // CreateAppDataFromString later tests.
    return BuildForm(FormLetter(static_cast<const Kind&>(*this)), name, GetDefaultValue(), WriteValue(Value), id);
}
template <class Kind, class V>
std::string TAppDataValue<Kind, V>::GetDefaultValue() {
    return WriteValue(DefaultValue);
}
template <class Kind, class V>
std::string TAppDataValue<Kind, V>::SetDefaultValue(const std::string& text) {
    ReadValue(text, DefaultValue);
    return "";
}
template <class Kind, class V>
int TAppDataValue<Kind, V>::FromString(const std::string& text) {
    // The type letter is not compared with this kind, so the caller must pass a form of the
    // matching type.
    FillFromPieces(*this, SplitForm(text));
    return 0;
}
template <class Kind, class V>
TAppDataPtr TAppDataValue<Kind, V>::Copy() {
    // Copying as the concrete kind keeps its full type. The cast relies on each kind passing
    // itself as the first template argument.
    return std::make_shared<Kind>(static_cast<const Kind&>(*this));
}
template <class Kind, class V>
int TAppDataValue<Kind, V>::SetValue(V v) {
    Value = std::move(v);
    return 0;
}

// The member bodies are defined in this source file, so each kind needs its instantiation here. A
// new kind also needs a FormLetter overload and a branch in CreateAppDataFromString.
template class TAppDataValue<TAppDataInt, int32_t>;
template class TAppDataValue<TAppDataFloat, float>;
template class TAppDataValue<TAppDataString, std::string>;

// Expects pieces as SplitForm leaves them, already unescaped; piece 0 is not looked at.
std::shared_ptr<TAppDataInt> CreateAppDataComp_IntegerFromString(const std::vector<std::string>& pieces) {
    return DataFromPieces<TAppDataInt>(pieces);
}
std::shared_ptr<TAppDataFloat> CreateAppDataComp_FloatFromString(const std::vector<std::string>& pieces) {
    return DataFromPieces<TAppDataFloat>(pieces);
}
std::shared_ptr<TAppDataString> CreateAppDataComp_StringFromString(const std::vector<std::string>& pieces) {
    return DataFromPieces<TAppDataString>(pieces);
}

// Only the name and the value are set; the default and the id keep what a fresh object has.
std::shared_ptr<TAppDataInt> CreateAppDataComp_Int(const std::string& name, int32_t value) {
    return NamedData<TAppDataInt>(name, value);
}
std::shared_ptr<TAppDataFloat> CreateAppDataComp_Float(const std::string& name, float value) {
    return NamedData<TAppDataFloat>(name, value);
}
std::shared_ptr<TAppDataString> CreateAppDataComp_String(const std::string& name, const std::string& value) {
    return NamedData<TAppDataString>(name, value);
}

TAppDataPtr CreateAppDataFromString(const std::string& form) {
    const std::vector<std::string> pieces = SplitForm(form);
    if (pieces.empty()) return nullptr;
    // SplitForm has already upper-cased the letter and removed the escape mark, so "i|..." and
    // "I%|..." both arrive here as "I".
    if (pieces[0] == "I") return CreateAppDataComp_IntegerFromString(pieces);
    if (pieces[0] == "F") return CreateAppDataComp_FloatFromString(pieces);
    if (pieces[0] == "S") return CreateAppDataComp_StringFromString(pieces);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The component

std::string TAppDataComponent::GetTypeStr() { return GetComponentName(GetTypeInt()); }

int TAppDataComponent::AddData(const TAppDataPtr& value) { return CreateDataArrayFromList(WithAppended(Data, value)); }

int TAppDataComponent::RemoveData(const TAppDataPtr& value) {
    std::vector<TAppDataPtr> list = Data;
    // When nothing was erased, Data is left untouched and the list is not rebuilt.
    if (!EraseFirst(list, value)) return 0;
    return CreateDataArrayFromList(list);
}

int TAppDataComponent::CreateDataArrayFromList(const std::vector<TAppDataPtr>& list) {
    Data = PresentFirst(list);
    return 0;
}

int TAppDataComponent::Free() {
    Data.clear();
    return TAppObjComponent::Free();
}

TAppObjComponentPtr TAppDataComponent::Copy() {
    auto copy = std::make_shared<TAppDataComponent>();
    // Only the values are carried over; the name and the owning object are not set here, unlike in
    // CreateAppDataComponent.
    copy->Data = CopyEach(Data, true);
    return copy;
}

int TAppDataComponent::Save(const TBlockFilePtr& block) {
    if (!block) return 0;
    SaveBase(block);
    // The count must be the full list size, because Load ignores entries numbered above it.
    AddIntToBlock(block, "Fields", static_cast<int32_t>(Data.size()), 0);
    int n = 1;
    for (auto& value : Data) {
        // A null slot still takes its number, so the count and the numbering agree.
        AddStringToBlock(block, "Field" + std::to_string(n), value ? value->ToString() : std::string(), 0);
        ++n;
    }
    return 0;
}

int TAppDataComponent::Load(const TBlockFilePtr& block, TLoadList*) {
    if (!block) return 0;
    LoadBase(block);
    const int64_t count = TruncToInt(GetBFNumber(block, "Fields", 0));
    // The base part has already been loaded by this point; a zero or negative count only means
    // that no values are added.
    if (count <= 0) return 0;
    // The entries "Field1" .. "Field<count>" that the block really holds, by number (the first
    // of each name, as a lookup by name finds it). Walking the block instead of counting up to
    // "Fields" keeps a damaged count from running for ever.
    std::map<int64_t, TBlockFilePtr> fields;
    for (auto& child : block->SubFiles) {
        if (!child) continue;
        const int64_t k = FieldNumber(child->name);
        // Keying by number restores the saved order whatever the order in the block: with a count
        // of 3, entries "Field2", "Field1" and "Field7" give 1 then 2, and 7 is ignored. A
        // repeated number keeps its first entry, as emplace does not overwrite.
        if (k >= 1 && k <= count) fields.emplace(k, child);
    }
    for (auto& [k, entry] : fields) {
        if (entry->MyType != BF_ENTRY) continue;
        // The empty text that Save writes for a null slot yields no value here, so such slots
        // vanish on loading. Values are appended to Data, which is not cleared first.
        TAppDataPtr value = CreateAppDataFromString(entry->GetString(0));
        if (value) AddData(value);
    }
    return 0;
}

TAppDataComponentPtr CreateAppDataComponent(TGameObject* obj) {
    auto component = std::make_shared<TAppDataComponent>();
    component->name = component->GetTypeStr();
    component->Obj = obj;
    // Name and owner are filled in before the object receives the component. With a null object
    // the component is returned unattached, held only by the caller.
    if (obj != nullptr) obj->AddComponent(component);
    return component;
}
