/*
 * Loads ini settings into the containers of Datas, copies the known keys into the live fields and
 * writes four sections back to the player's file. LoadData picks the source, LoadSettings fills
 * Datas, and ReadSettings then pulls values out through ReadInt and ReadFloat, which put a default
 * in each gap. The live fields and Datas are separate copies: changing one does not change the
 * other until ReadSettings runs again. Saving takes the screen sizes from Datas, the language from
 * LangMod and the rest from the live fields, and is refused until a load has set Loaded.
 */
#include "engine/data/Settings.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>

#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "platform/Maths.h"
#include "platform/Strings.h"

int AppSettings::FullScreen = 0;
int AppSettings::Stretched = 0;
float AppSettings::SoundVolume = 0.0f;
float AppSettings::MusicVolume = 0.0f;
int AppSettings::CustomCursor = 0;
int AppSettings::GameWasRated = 0;
TDataContainerList AppSettings::Datas;
bool AppSettings::Loaded = false;
bool AppSettings::UserFileUnreadable = false;

namespace {

// A number field's value; nothing for a missing field or a text field. A whole number written
// where a real is expected ("1" for a volume) and the other way round both count.
std::optional<float> FieldAsFloat(const TDataFieldPtr& f) {
    // A cast of a null field gives null, so a missing field falls through both tests just as a
    // text field does.
    if (auto i = std::dynamic_pointer_cast<TDataFieldInt>(f)) return static_cast<float>(i->data);
    if (auto r = std::dynamic_pointer_cast<TDataFieldFloat>(f)) return r->data;
    return std::nullopt;
}

// The whole-number counterpart: a real 2.9 gives 2 and -2.9 gives -2. The limit is the largest
// float below 2^31; the strict test also refuses that value itself, and NaN and infinity fail
// isfinite, so TruncToInt gets only what an int can hold.
std::optional<int> FieldAsInt(const TDataFieldPtr& f) {
    if (auto i = std::dynamic_pointer_cast<TDataFieldInt>(f)) return i->data;
    if (auto r = std::dynamic_pointer_cast<TDataFieldFloat>(f)) {
        // Truncated toward zero; a real beyond the int range is no usable value.
        if (std::isfinite(r->data) && std::fabs(r->data) < 2147483520.0f) return TruncToInt(r->data);
    }
    return std::nullopt;
}

// Without any settings file (reported at loading) the built-in defaults serve, without a line
// for every value asked.
int ReadInt(const char* container, const char* name, int def) {
    // This shortcut ends as soon as Datas holds one container: from then on a key whose container
    // is missing still gives def, but GetDataField warns about it.
    if (AppSettings::Datas.empty()) return def;
    return FieldAsInt(AppSettings::GetDataField(container, name)).value_or(def);
}

float ReadFloat(const char* container, const char* name, float def) {
    if (AppSettings::Datas.empty()) return def;
    return FieldAsFloat(AppSettings::GetDataField(container, name)).value_or(def);
}

// The field of that name without reporting when there is none.
TDataFieldPtr FindField(const TDataContainerPtr& c, const std::string& name) {
    // The container must not be null; the setters below meet this by asking GetDataContainer to
    // create it.
    for (const auto& f : c->Fields)
        if (f && EqualsNoCase(f->Name, name)) return f;
    return nullptr;
}

// A block of the player's settings file, its entries in the order given.
using TSettingValue = std::variant<int, float, std::string>;
TIniBlockPtr SettingsBlock(const char* name, std::initializer_list<std::pair<const char*, TSettingValue>> entries) {
    auto block = CreateIniBlock(name);
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) block->SetParamInt(key, *i);
        else if (const float* f = std::get_if<float>(&value)) block->SetParamFloat(key, *f);
        else block->SetParam(key, std::get<std::string>(value));
    }
    return block;
}

float ClampVolume(float v) {
    // Written as a negated test because every comparison with NaN is false; a plain v < 0 would
    // let NaN through. So -0.2 gives 0, 1.7 gives 1 and 0.4 stays.
    if (!(v >= 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

void AppSettings::SetSoundVolume(float v) { SoundVolume = ClampVolume(v); }
void AppSettings::SetMusicVolume(float v) { MusicVolume = ClampVolume(v); }

std::string AppSettings::InitFileUrl() { return bDir + AppResources + AppResourcesData + "Init.ini"; }
std::string AppSettings::UserFileUrl() { return AppDataFolder + "/Data/Settings.ini"; }

void AppSettings::AddField(const std::string& container, TDataFieldPtr field) {
    // The 1 asks for creation, so the first field of a new container also appends that container
    // to Datas.
    GetDataContainer(container, 1)->AddField(std::move(field));
}

// Depends on Datas being filled or cleared beforehand, and overwrites live values that were
// changed since the last load.
void AppSettings::ReadSettings() {
    FullScreen = ReadFullScreen();
    Stretched = ReadStretched();
    CustomCursor = ReadCustomCursor();
    GameWasRated = ReadGameWasRated();
    // The volumes are promised in 0..1 whatever the file holds.
    SetSoundVolume(ReadSoundVolume());
    SetMusicVolume(ReadMusicVolume());
}

void AppSettings::LoadSettings(const std::string& url, FileKind kind) {
    // The whole list is replaced, so fields added earlier by AddField or the setters are gone. It
    // has to come before ReadSettings, which looks the values up in Datas.
    Datas = LoadDataContainersFromIniFile(url, kind);
    ReadSettings();
    Loaded = true;
}

void AppSettings::LoadData() {
    const std::string initUrl = InitFileUrl(), userUrl = UserFileUrl();
    const bool haveInit = FileType(initUrl) == 1;
    if (!haveInit) Error("File 'Init.ini' not found!", Here());

    // The player's own file wins whenever it holds settings, with or without "Init.ini".
    // A player's first run has no file of its own yet: that is no fault, "Init.ini" serves.
    if (AppDataFolder.empty()) {
        Warning("AppDataFolder not initiated!", Here());
    } else if (const int type = FileType(userUrl); type != 0) {
        // (The player's own file, read by its own limits whatever the data folder holds; one that
        // cannot be read said why as it was tried.)
        std::string bytes;
        // A type other than 1 settles it without a read. Otherwise the bytes are read only to
        // learn whether reading works and are then dropped; LoadSettings opens the file again to
        // parse it.
        UserFileUnreadable = type != 1 || !LoadBytes(userUrl, bytes, FileKind::PlayerFile);
        if (!UserFileUnreadable) {
            LoadSettings(userUrl, FileKind::PlayerFile);
            // Settings found here end the search. An empty result goes on to "Init.ini", whose
            // load replaces the defaults that LoadSettings has just put in the live fields.
            if (!Datas.empty()) return;
            Warning("'" + userUrl + "' holds no settings!", Here());
        }
    }
    if (haveInit) {
        LoadSettings(initUrl);
        return;
    }
    // No file at all: the built-in defaults, which is what reading no settings gives.
    Datas.clear();
    // With Datas empty each reader returns its default without a warning, for example 0.5 for both
    // volumes and 1 for Stretched.
    ReadSettings();
    Loaded = true;
}

// The four sizes have no live field: they are looked up in Datas again, so a loaded size is
// written back unchanged and a missing one is written as its default.
TIniBlockPtr AppSettings::SaveData_Screen() {
    return SettingsBlock("SCREEN", {{"WindowWidth", GetScreenWidth()},
                                    {"WindowHeight", GetScreenHeight()},
                                    {"VirtualWidth", GetScreenVirtualWidth()},
                                    {"VirtualHeight", GetScreenVirtualHeight()},
                                    {"FullScreen", FullScreen},
                                    {"Stretched", Stretched}});
}

TIniBlockPtr AppSettings::SaveData_Lang() { return SettingsBlock("LANG", {{"LangDir", LangMod}}); }

TIniBlockPtr AppSettings::SaveData_Volume() {
    return SettingsBlock("VOLUME", {{"SoundVolume", SoundVolume}, {"MusicVolume", MusicVolume}});
}

TIniBlockPtr AppSettings::SaveData_Other() {
    return SettingsBlock("OTHER", {{"CustomCursor", CustomCursor}, {"GameWasRated", GameWasRated}});
}

bool AppSettings::SaveData() {
    // This test comes first because the live fields are still zeros before a load, and saving them
    // would wipe the player's choices.
    if (!Loaded) {
        Warning("Settings were never loaded; 'Settings.ini' is left as it is!", Here());
        return false;
    }
    if (AppDataFolder.empty()) {
        Error("AppDataFolder not initiated; settings not saved!", Here());
        return false;
    }
    TIniBlockList blocks{SaveData_Screen(), SaveData_Lang(), SaveData_Volume(), SaveData_Other()};
    return SaveIniFile(blocks, UserFileUrl());
}

// Changes only the container: after setting "Stretched" in "SCREEN" the live Stretched keeps its
// old value until ReadSettings. The screen sizes, read from Datas at each call, follow at once.
void AppSettings::SetDataInt(const std::string& container, const std::string& name, int value) {
    auto c = GetDataContainer(container, 1);
    if (auto f = std::dynamic_pointer_cast<TDataFieldInt>(FindField(c, name))) f->data = value;
    else c->AddField(CreateDataInt(name, value));
}

void AppSettings::SetDataFloat(const std::string& container, const std::string& name, float value) {
    auto c = GetDataContainer(container, 1);
    if (auto f = std::dynamic_pointer_cast<TDataFieldFloat>(FindField(c, name))) f->data = value;
    else c->AddField(CreateDataFloat(name, value));
}

TDataFieldPtr AppSettings::GetDataField(const std::string& container, const std::string& name) {
    // An empty name counts as missing without a search. The 0 keeps a mere lookup from adding
    // containers.
    TDataContainerPtr c = container.empty() ? nullptr : GetDataContainer(container, 0);
    if (!c) {
        Warning("Couldn't find Container '" + container + "'!", Here());
        return nullptr;
    }
    return c->GetField(name);
}

// For a caller that already holds the container; a null one has no name to report, hence the empty
// quotes.
TDataFieldPtr AppSettings::GetDataField(const TDataContainerPtr& container, const std::string& name) {
    if (!container) {
        Warning("Couldn't find Container ''!", Here());
        return nullptr;
    }
    return container->GetField(name);
}

TDataContainerPtr AppSettings::GetDataContainer(const std::string& name, int create) {
    for (const auto& c : Datas)
        if (c && EqualsNoCase(c->Name, name)) return c;
    if (!create) return nullptr;
    auto c = CreateDataContainer(name);
    // Datas and the caller share the same container, so fields added through the returned pointer
    // are seen by later lookups.
    Datas.push_back(c);
    return c;
}

// Looked up at each call, not cached, so the result follows Datas and is StandardWidth while
// nothing is loaded.
int AppSettings::GetScreenWidth() { return ReadInt("SCREEN", "WindowWidth", StandardWidth); }
int AppSettings::GetScreenHeight() { return ReadInt("SCREEN", "WindowHeight", StandardHeight); }
int AppSettings::GetScreenVirtualWidth() { return ReadInt("SCREEN", "VirtualWidth", StandardVirtualWidth); }
int AppSettings::GetScreenVirtualHeight() { return ReadInt("SCREEN", "VirtualHeight", StandardVirtualHeight); }

// Unlike ReadInt it has no shortcut for empty Datas, so asking before a load gives a warning as
// well as 0.
int AppSettings::ReadIntData(const std::string& container, const std::string& name) {
    return FieldAsInt(GetDataField(container, name)).value_or(0);
}

float AppSettings::ReadFloatData(const std::string& container, const std::string& name) {
    return FieldAsFloat(GetDataField(container, name)).value_or(0.0f);
}

// This and the readers below only return a value; ReadSettings is what stores them in the live
// fields.
int AppSettings::ReadFullScreen() { return ReadInt("SCREEN", "Fullscreen", StandardFullSCreen); }
int AppSettings::ReadStretched() { return ReadInt("SCREEN", "Stretched", StandardStretched); }
float AppSettings::ReadSoundVolume() { return ReadFloat("VOLUME", "SoundVolume", StandardSoundVolume); }
float AppSettings::ReadMusicVolume() { return ReadFloat("VOLUME", "MusicVolume", StandardMusicVolume); }
int AppSettings::ReadCustomCursor() { return ReadInt("OTHER", "CustomCursor", StandardCustomCursor); }
int AppSettings::ReadGameWasRated() { return ReadInt("OTHER", "GameWasRated", StandardGameWasRated); }

void AppSettings::Reset() {
    FullScreen = Stretched = CustomCursor = GameWasRated = 0;
    SoundVolume = MusicVolume = 0.0f;
    Datas.clear();
    // With this cleared SaveData refuses again, so the zeros set above cannot reach the player's
    // file.
    Loaded = false;
    UserFileUnreadable = false;
}

void AppInitSettings() { AppSettings::LoadData(); }

void AddSettingsField(const std::string& container, TDataFieldPtr field) {
    AppSettings::AddField(container, std::move(field));
}

void AddNewSettingsField(const std::string& container, const std::string& name, const std::string& value) {
    auto param = std::make_shared<TIniParam>();
    param->id = name;
    param->data = value;
    // When the conversion yields no field, nothing is added and no container is created.
    if (auto field = ConvertIniParamToDataField(param)) AddSettingsField(container, field);
}
