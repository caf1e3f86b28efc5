/*
 * Plays the animations of a vector object held by an asset that several game objects may share.
 * PlayAnim and PlayAnimInd choose the animation and restart Timer; UpdateObject then turns the
 * timer into CurrAnimPer and writes index and fraction into the vector object. That object has one
 * current animation, so each TAVO keeps its own state and writes it anew. A CurrAnimInd of -1
 * means no animation is selected. The rest attaches, copies, saves and loads the asset.
 */
#include "engine/screen/AVO.h"

#include "engine/screen/DrawObject.h"
#include "engine/system/Error.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

// Silent on a missing object, so UpdateObject can ask each time without repeating an error;
// _AvoOrReport is for calls that name an animation.
TAppVectorObjPtr TAVO::_LoadedAvo() const { return AVOAsset ? AVOAsset->Avo : nullptr; }

TAppVectorObjPtr TAVO::_AvoOrReport() {
    TAppVectorObjPtr avo = _LoadedAvo();
    if (!avo) Error("AVO object not loaded from asset in '" + name + "'!");
    return avo;
}

// ---------------------------------------------------------------------------------------------
// Playback

int TAVO::ResetAnimationTimer(int32_t time) {
    if (!Timer) Timer = CreateAppPerTimer(time);
    else Timer->Reset(time);
    return 0;
}

int TAVO::SetAnimPer(float per) { return SetField(CurrAnimPer, per); }

int TAVO::SetAnimAndFrame(const std::string& animName, float per) {
    TAppVectorObjPtr avo = _AvoOrReport();
    if (!avo) return 0;
    // Only reported: SetCurrAnim still runs, and PlayAnim stores its result as CurrAnimInd.
    if (!avo->GetAnim(animName)) Error("No animation '" + animName + "' in the AVO object of '" + name + "'!");
    return avo->SetCurrAnim(animName, per);
}

int TAVO::SetAnimAndFrameInd(int ind, float per) {
    TAppVectorObjPtr avo = _AvoOrReport();
    if (avo) avo->SetCurrAnimInd(ind, per);
    return 0;
}

int TAVO::PlayAnim(const std::string& animName, int32_t time, int32_t looped) {
    CurrAnimInd = SetAnimAndFrame(animName, 0.0f);
    // An object without animations has nothing to fall back on.
    if (TAppVectorObjPtr avo = _LoadedAvo(); avo && avo->anims.empty()) CurrAnimInd = -1;
    isLooped = looped;
    isPaused = 0;
    CurrAnimTime = time;
    ResetAnimationTimer(time);
    return 0;
}

int TAVO::PlayAnimInd(int ind, int32_t time, int32_t looped) {
    // A bad number returns before any state changes, so the current animation plays on. With 3
    // animations, 0 to 2 are accepted.
    if (TAppVectorObjPtr avo = _LoadedAvo(); avo && (ind < 0 || ind >= static_cast<int>(avo->anims.size()))) {
        Error("No animation number " + IntToString(ind) + " in the AVO object of '" + name + "'!");
        return 0;
    }
    SetAnimAndFrameInd(ind, 0.0f);
    isLooped = looped;
    isPaused = 0;
    CurrAnimInd = ind;
    CurrAnimTime = time;
    ResetAnimationTimer(time);
    return 0;
}

// Rewinds but keeps CurrAnimInd, so ContinueAnim plays the same animation from its start.
int TAVO::StopAnim() {
    isPaused = 1;
    ResetAnimationTimer(CurrAnimTime);
    SetAnimAndFrameInd(CurrAnimInd, 0.0f);
    // While paused, UpdateObject writes CurrAnimPer without reading the timer; left at its old
    // value, it would bring the old frame back.
    SetAnimPer(0.0f);
    return 0;
}

int TAVO::PauseAnim() { return SetField(isPaused, 1); }

int TAVO::ContinueAnim() {
    // After ClearAnim there is no selected animation to resume.
    if (CurrAnimInd != -1) isPaused = 0;
    return 0;
}

int TAVO::ClearAnim() {
    isPaused = 1;
    CurrAnimInd = -1;
    // Done here once, because UpdateObject leaves the vector object alone while CurrAnimInd is -1.
    SetAnimAndFrameInd(0, 0.0f);
    return 0;
}

// An unlooped animation that has reached its end still counts as playing, since UpdateObject does
// not pause it.
int TAVO::isPlayingAnim() { return (CurrAnimInd >= 0 && isPaused == 0) ? 1 : 0; }

int TAVO::UpdateObject() {
    TAppVectorObjPtr avo = _LoadedAvo();
    if (!avo || CurrAnimInd == -1) return 0;
    if (isPaused == 0) {
        if (!Timer) ResetAnimationTimer(CurrAnimTime);
        SetAnimPer(Timer->Count(0));
    }
    // Written every update, also while paused: other objects may share the asset.
    avo->SetCurrAnimInd(CurrAnimInd, CurrAnimPer);
    // Restarted only after the frame at 1 has been written, so a loop shows its last frame too.
    if (CurrAnimPer == 1.0f && isLooped != 0) ResetAnimationTimer(CurrAnimTime);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Asset, copying, files

int TAVO::SetAVO(const TAVOAssetPtr& asset) {
    AVOAsset = asset;
    SetDrawObject(CreateAppDrawObject_AVO(asset, 64, 64));
    return 0;
}

TGameObjectPtr TAVO::Copy() {
    auto copy = std::make_shared<TAVO>();
    CopyStandard(copy.get());
    // The asset is shared, not cloned; both objects drive the same vector object, which works
    // because each writes its own frame on update.
    copy->SetAVO(AVOAsset);
    return copy;
}

int TAVO::CopyMyAVOFile(const TBlockFilePtr& /*block*/) {
    // Replace removes the doubled slash when Prefix already ends in one: "obj/" gives
    // "obj/avo.avobj".
    if (AVOAsset) ExportCopy(AVOAsset->url, Replace(Prefix + "/avo.avobj", "//", "/"), "AVO", CopyFile);
    return 0;
}

int TAVO::CopyMyAVODir(const TBlockFilePtr& /*block*/) {
    if (AVOAsset) ExportCopy(AVOAsset->url, Replace(Prefix + "/AVO", "//", "/"), "AVO", CopyDir);
    return 0;
}

int TAVO::SaveMyData(const TBlockFilePtr& block) {
    if (!AVOAsset) return 0;
    // An export copies the file (1) or directory (2) and leaves AVOUrl out of the block; any other
    // result falls through and the address is written after all.
    if (isExporting != 0) {
        switch (FileType(ConvertAppPath(AVOAsset->url))) {
            case 1: return CopyMyAVOFile(block);
            case 2: return CopyMyAVODir(block);
            default: break;
        }
    }
    AddStringToBlock(block, "AVOUrl", AVOAsset->url, 0);
    return 0;
}

int TAVO::LoadMyData(const TBlockFilePtr& block, TLoadList* /*list*/) {
    std::string url = GetBFString(block, "AVOUrl", 0);
    // Without a stored address the data is looked for at Prefix, a file before a directory. Prefix
    // is joined as it is, so it must bring its own slash. If neither exists, no asset is set.
    if (url.empty()) {
        if (FileType(Prefix + "avo.avobj") == 1) {
            url = Prefix + "avo.avobj";
        } else if (FileType(Prefix + "avo") == 2) {
            url = Prefix + "avo";
        } else {
            CriticalError("Couldn't load AVO '" + Prefix + "avo" + "'!");
            return 0;
        }
    }
    // Avo may still be null in this asset; UpdateObject does nothing until it is there.
    SetAVO(CreateEmptyAVOAsset(url));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Creating

namespace {
TAVOPtr NewAVOAt(float x, float y, TGameObject* parent, const TAVOAssetPtr& asset) {
    auto obj = std::make_shared<TAVO>();
    obj->name = obj->GetTypeStr();
    if (obj->DefaultState && obj->DefaultState->dim) {
        obj->DefaultState->dim->x = x;
        obj->DefaultState->dim->y = y;
    }
    // Comes after the position is written, so the state made current already holds x and y.
    obj->SetCurrState(obj->DefaultState);
    if (asset) obj->SetAVO(asset);
    if (parent) parent->AddSubObject(obj);
    return obj;
}
}  // namespace

TAVOPtr CreateAVO(const std::string& path, float x, float y, TGameObject* parent) {
    return NewAVOAt(x, y, parent, path.empty() ? nullptr : CreateAVOAsset(LoadAVO(path, 0), path));
}

TAVOPtr CreateAVO(const TAppVectorObjPtr& avo, float x, float y, TGameObject* parent) {
    return NewAVOAt(x, y, parent, avo ? CreateAVOAsset(avo, "") : nullptr);
}

void InstallAVO() {
    RegisterGameObjectType(4, [] { return std::make_shared<TAVO>(); });
}
