/*
 * Gives a game object a shared sound asset and forwards playback calls to it, while the object
 * keeps its own flags, volume and interval. Loading settles the url first, then reads the fields,
 * and only then makes the asset, because the asset is created with three of those flags. One field
 * table serves copying, saving and loading, so the three stay in step. Playback without an asset
 * does nothing beyond an error line, and the answer is 0 either way.
 */
#include "engine/ui/SoundObject.h"
#include "engine/basics/Basics.h"

#include <cmath>
#include <limits>

#include "engine/data/Fields.h"
#include "engine/screen/AppScreen.h"
#include "engine/screen/Asset.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "engine/ui/OwnFile.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

namespace {

// Answers 0 so that a caller can report and leave in one return; the result does not tell a
// missing asset from success.
int NoAsset(const std::string& what, const std::string& objName) {
    Error(what + " in object '" + Upper(objName) + "': No Sound Asset!");
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Playing

int TSoundObject::SetVolume(float v) { return SetField(Volume, v); }

int TSoundObject::Sound_Play(float vol, float target, float speed) {
    if (!Snd) return NoAsset("Can't play sound", name);
    if (vol == -1.0f) vol = 1.0f;
    if (target == -1.0f) target = 1.0f;
    Snd->Play(vol, target, speed);
    return 0;
}

int TSoundObject::Sound_Resume() {
    if (!Snd) return NoAsset("Can't resume playing sound", name);
    Snd->Resume();
    return 0;
}

int TSoundObject::Sound_Pause() {
    if (!Snd) return NoAsset("Can't pause playing sound", name);
    Snd->Pause();
    return 0;
}

int TSoundObject::Sound_Stop() {
    if (!Snd) return NoAsset("Can't stop playing sound", name);
    Snd->Stop();
    return 0;
}

int TSoundObject::Sound_Hide(float speed) {
    if (Snd) Snd->Hide(speed);
    return 0;
}

// A flag changed on the object does not reach the asset by itself. The copy has to come before
// SetData, which works with what the asset holds by then.
int TSoundObject::SetDataToAsset() {
    if (!Snd) return 0;
    CopySoundFlags(*Snd, *this);
    Snd->SetData();
    return 0;
}

int TSoundObject::SetSnd(const std::shared_ptr<TSoundAsset>& asset) { return SetField(Snd, asset); }

// Snd is dropped after the asset is freed, so a second call finds nothing to do.
int TSoundObject::OnFree() {
    if (!Snd) return 0;
    Snd->FreeAsset();
    Snd = nullptr;
    return 0;
}

namespace {
using S = TSoundObject;
// The entry without a name has no line in the block; it stands here for Copy.
constexpr TField<S> kSoundFields[] = {
    {"isLooped", 0, &S::isLooped, FieldForm::Number},
    {"isMusic", 0, &S::isMusic, FieldForm::Number},
    {"isLoadedOnDemand", 0, &S::isLoadedOnDemand, FieldForm::Number},
    {"Volume", 0, &S::Volume},
    {"TimeStep", 0, &S::TimeInterwal, FieldForm::Number},
    {nullptr, 0, &S::DontSaveUrl},
};
}  // namespace

TGameObjectPtr TSoundObject::Copy() {
    auto copy = std::make_shared<TSoundObject>();
    CopyStandard(copy.get());
    // The same asset, not a second one: the original and its copy play through one asset.
    copy->Snd = Snd;
    CopyFields(*copy, *this, kSoundFields);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Files

int TSoundObject::SaveMyData(const TBlockFilePtr& block) {
    // Without an asset the flags are not written either.
    if (!Snd) return 0;
    SaveOwnFileUrl(*this, DontSaveUrl, block, "SoundUrl", Snd->url, Snd->url, "sound");
    SaveFields(block, *this, kSoundFields);
    return 0;
}

int TSoundObject::LoadMyData(const TBlockFilePtr& block, TLoadList* /*list*/) {
    std::string url = GetBFString(block, "SoundUrl", 0);
    // When neither file exists this still yields the ".wav" path, so url is not proof of a file.
    if (url.empty()) url = OwnFileInFolder(Prefix, "sound", ".ogg", ".wav");
    // A sound named after the object beside the screen file overrides the saved path; ".wav"
    // wins over ".ogg".
    if (TAppScreen* screen = TAppScreen::CurrentlyLoadingScreen) {
        const std::string besideUrl = OwnFileBesideScreen(ExtractDir(screen->FileUrl), name, {".ogg", ".wav"});
        if (!besideUrl.empty()) {
            url = besideUrl;
            // Keeps a later save from writing "SoundUrl", so the file is looked up by name again
            // at the next load.
            DontSaveUrl = 1;
        }
    }
    LoadFields(block, *this, kSoundFields);
    SetSnd(CreateEmptySoundAsset(url, isLooped, isMusic, isLoadedOnDemand));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Creating

TSoundObjectPtr CreateSoundObject(const TSoundSource& src, int isLooped, int isMusic, int isLoadedOnDemand,
                                  TGameObject* parent) {
    // An empty path, a null sound or no source at all gives an object without an asset; SetSnd can
    // supply one later.
    auto obj = std::make_shared<TSoundObject>();
    obj->name = obj->GetTypeStr();
    if (const auto* path = std::get_if<std::string>(&src); path && !path->empty()) {
        TAppSoundPtr sound = CreateAppSound(*path, isLooped, isMusic);
        obj->SetSnd(CreateSoundAsset(sound, isLooped, isMusic, isLoadedOnDemand));
    } else if (const auto* sound = std::get_if<TAppSoundPtr>(&src); sound && *sound) {
        obj->SetSnd(CreateSoundAsset(*sound, isLooped, isMusic, isLoadedOnDemand));
    }
    if (parent != nullptr) parent->AddSubObject(obj);
    return obj;
}

void InstallSoundObject() {
    RegisterGameObjectType(8, [] { return std::make_shared<TSoundObject>(); });
}
