/*
 * Turns ini sections into containers of typed fields and answers lookups by name. Each pair's text
 * decides its field's type, and the typed getters share GetField and then test the real type, so a
 * caller can ask for a float whether the file held 2 or 2.0. Fields are shared objects, so
 * changing one returned by GetField changes the container.
 */
#include "engine/data/DataContainer.h"

#include "engine/basics/Basics.h"
#include "engine/system/Error.h"
#include "engine/data/BlockFile.h"
#include "platform/Strings.h"

std::string TDataFieldInt::ToString() const { return std::to_string(data); }
std::string TDataFieldFloat::ToString() const { return FloatToString(data); }
std::string TDataFieldString::ToString() const { return data; }

std::string TDataContainer::ToString() const {
    std::string out = "CONTAINER: " + Name + "\n" + std::string(53, '=') + "\n";
    for (const auto& f : Fields)
        if (f) out += f->Name + " = " + f->ToString() + "\n";
    return out;
}

void TDataContainer::AddField(TDataFieldPtr field) {
    // Null fields are dropped here, but Fields is public, so the readers still test each pointer.
    if (field) Fields.push_back(std::move(field));
}

void TDataContainer::AddDataField(TDataFieldPtr field) { AddField(std::move(field)); }

TDataFieldPtr TDataContainer::GetField(std::string_view name) const {
    // AddField does not check for duplicates, so a second field of the same name still prints in
    // ToString but stays hidden behind the first here.
    for (const auto& f : Fields)
        if (f && NamesEqual(f->Name, name)) return f;
    Error("No Data Field '" + std::string(name) + "' found!", Here());
    return nullptr;
}

std::string TDataContainer::GetFieldString(std::string_view name) const {
    TDataFieldPtr f = GetField(name);
    // The cast of a null pointer gives null, so a missing field falls through to the empty text
    // below.
    if (auto s = dynamic_cast<TDataFieldString*>(f.get())) return s->data;
    return f ? f->ToString() : std::string();
}

float TDataContainer::GetFieldFloat(std::string_view name) const {
    TDataFieldPtr f = GetField(name);
    if (auto x = dynamic_cast<TDataFieldFloat*>(f.get())) return x->data;
    // Large integers lose precision here: 16777217 comes back as 16777216.
    if (auto i = dynamic_cast<TDataFieldInt*>(f.get())) return static_cast<float>(i->data);
    return 0.0f;
}

int32_t TDataContainer::GetFieldInt(std::string_view name) const {
    TDataFieldPtr f = GetField(name);
    if (auto i = dynamic_cast<TDataFieldInt*>(f.get())) return i->data;
    if (auto x = dynamic_cast<TDataFieldFloat*>(f.get())) {
        // Truncate toward zero; out-of-range values saturate instead of being undefined.
        return TruncToInt(x->data);
    }
    // A stored 0 and a missing field look the same to the caller, but the missing one has been
    // reported by GetField.
    return 0;
}

void AddDataField(const TDataContainerPtr& container, TDataFieldPtr field) {
    if (container) container->AddDataField(std::move(field));
}

TDataContainerPtr CreateDataContainer(const std::string& name) {
    auto c = std::make_shared<TDataContainer>();
    c->Name = name;
    return c;
}

std::shared_ptr<TDataFieldInt> CreateDataInt(const std::string& name, int32_t value) {
    auto f = std::make_shared<TDataFieldInt>();
    f->Name = CapitalizeString(name);
    f->data = value;
    return f;
}

std::shared_ptr<TDataFieldFloat> CreateDataFloat(const std::string& name, float value) {
    auto f = std::make_shared<TDataFieldFloat>();
    f->Name = CapitalizeString(name);
    f->data = value;
    return f;
}

std::shared_ptr<TDataFieldString> CreateDataString(const std::string& name, const std::string& value) {
    auto f = std::make_shared<TDataFieldString>();
    f->Name = CapitalizeString(name);
    f->data = value;
    return f;
}

TDataFieldPtr ConvertIniParamToDataField(const TIniParamPtr& param) {
    if (!param) return nullptr;
    const std::string& text = param->data;
    const int kind = GetValueType(text);
    if (kind == 1) {
        auto f = std::make_shared<TDataFieldFloat>();
        // The name keeps the spelling of the pair, unlike the Create functions, which capitalize
        // it; lookups ignore case, so either form is found.
        f->Name = param->id;
        f->data = param->GetFloat();
        return f;
    }
    if (kind == 0) {
        auto f = std::make_shared<TDataFieldInt>();
        f->Name = param->id;
        f->data = param->GetInt();  // "TRUE" reads as 1, "FALSE" as 0
        return f;
    }
    auto f = std::make_shared<TDataFieldString>();
    f->Name = param->id;
    f->data = text;
    return f;
}

TDataContainerPtr ConvertIniBlockToDataContainer(const TIniBlockPtr& block) {
    if (!block) return nullptr;
    auto c = CreateDataContainer(block->name);
    for (const auto& p : block->params) {
        TDataFieldPtr f = ConvertIniParamToDataField(p);
        if (!f) {
            // Only a null pair arrives here, so p is tested before its id is read; the remaining
            // pairs are still converted.
            Error("Couldn't convert TIniParam(" + (p ? p->id : std::string()) + ") to TDataField!", Here());
            continue;
        }
        c->AddField(std::move(f));
    }
    return c;
}

TDataContainerList LoadDataContainersFromIniFile(const std::string& path, FileKind kind) {
    TDataContainerList out;
    // The fields copy their names and values, so the containers do not depend on the parsed blocks
    // afterwards. Null blocks are skipped.
    for (const auto& b : LoadIniFile(path, kind))
        if (auto c = ConvertIniBlockToDataContainer(b)) out.push_back(std::move(c));
    return out;
}
