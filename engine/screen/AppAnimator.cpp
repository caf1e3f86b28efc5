/*
 * Moves a tree of game objects along keyframe curves. Each frame the animator turns its timer into
 * a position from 0 to 1 and hands it to the current animation, which fills a state from its
 * curves, makes it the object's current one and passes the same position to its sub-animations.
 * Animations name their objects by plain pointers, so methods that reach into an object ask
 * Target() first; CheckReliance realigns the animations after the object tree changes, and
 * Retarget after a copy. A play call chooses the current animation before it resets the timer and
 * applies the first look.
 */
#include "engine/screen/AppAnimator.h"
#include "engine/data/Keyframes.h"
#include "engine/basics/Basics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/screen/GameObject.h"
#include "engine/basics/AppTime.h"
#include "engine/system/Error.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

namespace {

// The game-object sub-objects of obj, in order.
std::vector<TGameObject*> GameSubObjects(TGameObject* obj) {
    std::vector<TGameObject*> out;
    if (obj == nullptr) return out;
    out.reserve(obj->SubObjects.size());
    // The cast gives null for an empty slot as well as for a sub-object of another kind, so places
    // in the result can differ from those in SubObjects: with game object A, something else and
    // game object B, B is at 1, not 2.
    for (auto& sub : obj->SubObjects)
        if (auto go = dynamic_cast<TGameObject*>(sub.get())) out.push_back(go);
    return out;
}

// The first animation of the list with that id; null when none has it.
TAppObjAnimPtr AnimById(const std::vector<TAppObjAnimPtr>& anims, int animId) {
    for (const auto& anim : anims)
        if (anim && anim->id == animId) return anim;
    return nullptr;
}

// A block named name under block, into which each animation of the list (nulls passed over)
// saves its own.
void SaveAnimsInto(const TBlockFilePtr& block, const char* name, const std::vector<TAppObjAnimPtr>& anims) {
    const TBlockFilePtr under = CreateBlockFile(name, block);
    for (const auto& anim : anims)
        if (anim) anim->Save(under);
}

// The three curves of an animation, each with its entry name and its switch, in the order they
// are saved: saving, loading, copying and freeing go over them here.
template <class F>
void EachCurve(F f) {
    // The member pointers have three different types, so f must be generic. UpdateMyObject and the
    // three Add...Point methods name the curves themselves and do not follow a change made here.
    f("Track", &TAppObjAnim::Track, &TAppObjAnim::isTrackEnabled);
    f("Gradient", &TAppObjAnim::Gradient, &TAppObjAnim::isGradientEnabled);
    f("Transform", &TAppObjAnim::Transform, &TAppObjAnim::isTransformEnabled);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TAppObjAnim

TAppObjAnim::TAppObjAnim() : State(std::make_shared<TAppState>()) {}

// GameObject is public and may be assigned directly, so a change is noticed here by comparing it
// with watched_. The object must be alive at the first call after such a change, because the watch
// is taken from the object itself.
TGameObject* TAppObjAnim::Target() {
    if (GameObject != watched_) {
        watched_ = GameObject;
        watch_.reset();
        hasWatch_ = false;
        if (GameObject != nullptr) {
            watch_ = GameObject->weak_from_this();
            hasWatch_ = !watch_.expired();
        }
    }
    // An object that no shared pointer owns gives an empty watch from the start; hasWatch_ keeps
    // that from being taken for a destroyed object, and the plain pointer is returned.
    if (hasWatch_ && watch_.expired()) return nullptr;
    return GameObject;
}

std::string TAppObjAnim::ToString() { return "==== ANIM: " + name + " ====\n" + ToString2(""); }

std::string TAppObjAnim::ToString2(const std::string& indent) {
    std::string text = indent + "ANIM NAME: " + name + "\n" + indent +
                       "SubObjects: " + std::to_string(SubObjectsAnims.size()) + "\n" + indent +
                       ">>> Sub Anim Objects: \n";
    for (auto& sub : SubObjectsAnims)
        if (sub) text += sub->ToString2(indent + "\t");
    return text;
}

int TAppObjAnim::Free() {
    // With no object Target() gives null, so a freed animation that is still held somewhere, for
    // example as an animator's CurrAnim, applies nothing when updated.
    GameObject = nullptr;
    TakeEachOf(SubObjectsAnims, &TAppObjAnim::Free);
    State = nullptr;
    EachCurve([this](const char*, auto curve, auto) {
        if (this->*curve) (this->*curve)->Free();
        this->*curve = nullptr;
    });
    return 0;
}

// The copy drives the original objects until Retarget is called on it. Its state comes from the
// constructor and is not shared, since two animations writing into one state would overwrite each
// other's look.
TAppObjAnimPtr TAppObjAnim::Copy() {
    auto copy = std::make_shared<TAppObjAnim>();
    copy->id = id;
    copy->name = name;
    EachCurve([this, &copy](const char*, auto curve, auto enabled) {
        if (this->*curve) (*copy).*curve = (this->*curve)->Copy();
        (*copy).*enabled = this->*enabled;
    });
    copy->GameObject = GameObject;
    for (auto& sub : SubObjectsAnims)
        if (sub) copy->SubObjectsAnims.push_back(sub->Copy());
    return copy;
}

int TAppObjAnim::Retarget(const TGameObjectCopyMap& map) {
    // The old pointer serves only as a key and is not followed. Target() sees the new pointer at
    // its next call and takes a fresh watch.
    auto it = map.find(GameObject);
    if (it != map.end()) GameObject = it->second;
    for (auto& sub : SubObjectsAnims)
        if (sub) sub->Retarget(map);
    return 0;
}

int TAppObjAnim::CheckReliance() {
    TGameObject* obj = Target();
    if (obj == nullptr) return 0;
    const auto subs = SubObjectsAnims;
    std::vector<TAppObjAnimPtr> kept;
    kept.reserve(subs.size());
    for (auto& sub : subs) {
        if (!sub) continue;
        TGameObject* subObj = sub->Target();
        if (subObj != nullptr && obj->isObjectMySub(subObj)) {
            sub->CheckReliance();
            kept.push_back(sub);
        } else {
            sub->Free();
        }
    }
    SubObjectsAnims = std::move(kept);
    for (TGameObject* go : GameSubObjects(obj)) {
        const bool covered = std::any_of(SubObjectsAnims.begin(), SubObjectsAnims.end(),
                                         [go](const TAppObjAnimPtr& s) { return s && s->GameObject == go; });
        // The new sub-animation has none of its own yet; the next CheckReliance reaches it in the
        // loop above and adds the level below. For a child with one grandchild and no
        // sub-animations, the first call adds the child's, the second the grandchild's.
        if (!covered) SubObjectsAnims.push_back(CreateAppObjAnim(name, go));
    }
    return 0;
}

int TAppObjAnim::SetObject(TGameObject* obj) {
    GameObject = obj;
    AddSubObjectAnim(obj);
    return 0;
}

TAppObjAnimPtr TAppObjAnim::GetSubAnimByObject(const TGameObject* obj) {
    if (obj == nullptr) return nullptr;
    // lock() gives null for an animation that no shared pointer owns, where shared_from_this would
    // throw.
    if (Target() == obj) return weak_from_this().lock();
    for (auto& sub : SubObjectsAnims) {
        if (!sub) continue;
        if (auto found = sub->GetSubAnimByObject(obj)) return found;
    }
    return nullptr;
}

int TAppObjAnim::UpdateMyObject(float p) {
    TGameObject* obj = Target();
    if (obj == nullptr) return 0;
    if (!State) State = std::make_shared<TAppState>();
    TAppState& state = *State;
    // The look from before the animation, taken the first time a value needs it.
    auto pushed = [obj]() -> TAppState* {
        if (!obj->PushedState) obj->PushCurrState();
        return obj->PushedState.get();
    };
    // A part shared with the pushed state (from a frame when its curve was off) is detached
    // before a curve writes into it, so the pushed look is never overwritten.
    auto sharedWithPushed = [obj](const auto& part, auto member) {
        return obj->PushedState && part && part == (*obj->PushedState).*member;
    };

    // One part: written by its curve where that is on, else the pushed look's own part.
    auto animate = [&](bool on, auto member, auto put) {
        auto& part = state.*member;
        using Part = typename std::decay_t<decltype(part)>::element_type;
        // While a curve is off the part is the pushed look's own, so the first frame after it is
        // switched on copies the part. From then on the part belongs to this state and is written
        // in place, without a new allocation each frame.
        if (on) {
            if (!part || sharedWithPushed(part, member)) part = part ? part->Copy() : std::make_shared<Part>();
            put(*part);
        } else if (TAppState* ps = pushed(); ps != nullptr && (*ps).*member) {
            part = (*ps).*member;
        }
    };
    // The state replaces the object's whole look, so all three parts are seen to even when one
    // curve is on: with only the track on, colour and transform come from the pushed look.
    animate(isTrackEnabled != 0 && Track, &TAppState::dim, [&](TDim& dim) { Track->PutDim(dim, p); });
    animate(isGradientEnabled != 0 && Gradient, &TAppState::rgb, [&](TRGB& rgb) { Gradient->PutRGB(rgb, p); });
    animate(isTransformEnabled != 0 && Transform, &TAppState::tfr, [&](TTFR& tfr) { Transform->PutTfr(tfr, p); });

    // Comes last: a look pushed for the first time after this call would already be the animated
    // one.
    obj->SetCurrState(State);
    return 0;
}

int TAppObjAnim::UpdateSubObjects(float p) {
    EachOf(SubObjectsAnims, [p](TAppObjAnim& sub) { sub.Update(p); });
    return 0;
}

int TAppObjAnim::Update(float p) {
    UpdateMyObject(p);
    UpdateSubObjects(p);
    return 0;
}

int TAppObjAnim::AddTrackPoint(float p) {
    if (Track) Track->SplitIn(p);
    return 0;
}

int TAppObjAnim::AddGradientPoint(float p) {
    if (Gradient) Gradient->SplitIn(p);
    return 0;
}

int TAppObjAnim::AddTransformPoint(float p) {
    if (Transform) Transform->SplitIn(p);
    return 0;
}

int TAppObjAnim::AddSubObjectAnim(TGameObject* obj) {
    // The old sub-animations are dropped together with their curves. CheckReliance is the call
    // that keeps those whose objects are still in place.
    SubObjectsAnims.clear();
    for (TGameObject* go : GameSubObjects(obj)) SubObjectsAnims.push_back(CreateAppObjAnim(name, go));
    return 0;
}

int TAppObjAnim::SaveBase(const TBlockFilePtr& block) {
    if (!block) return 0;
    AddIntToBlock(block, "id", id, 0);
    AddStringToBlock(block, "Name", name, 0);
    // A curve that exists but is switched off is not written, so it is gone after saving and
    // loading.
    EachCurve([this, &block](const char* entry, auto curve, auto enabled) {
        if (!(this->*curve)) this->*enabled = 0;
        else if (this->*enabled != 0) AddStringToBlock(block, entry, (this->*curve)->ToString(), 0);
    });
    return 0;
}

int TAppObjAnim::SaveSubAnims(const TBlockFilePtr& block) {
    if (block && !SubObjectsAnims.empty()) SaveAnimsInto(block, "Anims", SubObjectsAnims);
    return 0;
}

int TAppObjAnim::Save(const TBlockFilePtr& block) {
    if (!block) return 0;
    TBlockFilePtr anim = CreateBlockFile("Anim", block);
    SaveBase(anim);
    SaveSubAnims(anim);
    return 0;
}

int TAppObjAnim::LoadBase(const TBlockFilePtr& block) {
    id = TruncToInt(GetBFNumber(block, "id", 0));
    name = GetBFString(block, "name", 0);
    return 0;
}

int TAppObjAnim::LoadAnimData(const TBlockFilePtr& block) {
    EachCurve([this, &block](const char* entry, auto curve, auto enabled) {
        this->*enabled = 0;
        const std::string text = GetBFString(block, entry, 0);
        // Leaves the lambda only; the next curve is still read.
        if (text.empty()) return;
        // The curve's type is taken from the member pointer, so this one line makes a TTrack, a
        // TGradient or a TTransform.
        auto made = std::make_shared<typename std::remove_reference_t<decltype(this->*curve)>::element_type>();
        made->FromString(text);
        this->*curve = made;
        this->*enabled = 1;
    });
    return 0;
}

int TAppObjAnim::LoadSubAnims(const TBlockFilePtr& block) {
    TBlockFilePtr anims = GetBlockFileNO_NEW(block, "Anims");
    if (!anims || anims->MyType != BF_BLOCK) return 0;
    const TBlockFileList blocks = GetBlockFilesList(anims, "Anim");
    if (blocks.empty()) return 0;
    TGameObject* obj = Target();
    if (obj == nullptr) return 0;
    // Sub-animations made for a sub-object have none of their own yet; build them, so that the
    // blocks saved below them find their targets at every depth.
    if (SubObjectsAnims.empty()) AddSubObjectAnim(obj);
    const std::vector<TGameObject*> subs = GameSubObjects(obj);
    // Blocks and sub-objects are paired by order and the shorter list ends the loop: of 3 blocks
    // for 2 sub-objects the third is not read, and with 2 blocks for 3 sub-objects the third
    // sub-animation stays as it was.
    for (size_t i = 0; i < blocks.size() && i < subs.size(); ++i) {
        // Looked up by object, not by index, because SubObjectsAnims need not be in sub-object
        // order: CheckReliance appends new entries at the end.
        if (TAppObjAnimPtr sub = GetSubAnimByObject(subs[i])) sub->Load(blocks[i]);
    }
    return 0;
}

int TAppObjAnim::Load(const TBlockFilePtr& block) {
    if (!block) return 0;
    // The base goes first because sub-animations built in LoadSubAnims take this animation's name.
    LoadBase(block);
    LoadAnimData(block);
    LoadSubAnims(block);
    return 0;
}

TAppObjAnimPtr CreateAppObjAnim(const std::string& name, TGameObject* obj) {
    auto anim = std::make_shared<TAppObjAnim>();
    anim->name = name;
    anim->GameObject = obj;
    return anim;
}

TAppObjAnimPtr CreateAppObjAnimFromStates() { return std::make_shared<TAppObjAnim>(); }

TAppObjAnimPtr LoadAppAnim(TGameObject* obj, const TBlockFilePtr& block) {
    auto anim = std::make_shared<TAppObjAnim>();
    // Must come before Load, which finds the targets of nested blocks through the object and skips
    // those blocks when there is none.
    anim->SetObject(obj);
    anim->Load(block);
    return anim;
}

// ---------------------------------------------------------------------------------------------
// TAppObjAnimator

std::string TAppObjAnimator::GetTypeStr() { return GetComponentName(GetTypeInt()); }

std::string TAppObjAnimator::_ObjectName() const { return Obj != nullptr ? Upper(Obj->name) : std::string(); }

int TAppObjAnimator::Update() {
    if (!CurrAnim) return 0;
    if (AppMilliSecs() < DelayTime) return 0;
    // Each call advances the timer one step, so a second Update in the same frame would double the
    // speed. During a delay this line is not reached, and the run keeps its full length.
    if (isPaused == 0 && Timer) CurrAnimPer = Timer->Count(isLooped);
    // Held here: the animation may be replaced while it is applied.
    const TAppObjAnimPtr anim = CurrAnim;
    // The easing starts fast and slows towards the end: position 0.5 is applied as sin(45
    // degrees), about 0.707, while 0 and 1 stay as they are.
    if (isSinus != 0) anim->Update(static_cast<float>(SinDeg(90.0 * static_cast<double>(CurrAnimPer))));
    else anim->Update(CurrAnimPer);
    return 0;
}

// Lasts only while paused or without a timer; otherwise the next Update that is past the delay
// overwrites it with the timer's position.
int TAppObjAnimator::SetAnimPer(float p) { return SetField(CurrAnimPer, p); }

float TAppObjAnimator::GetAnimPer() { return CurrAnimPer; }

int TAppObjAnimator::SetCurrAnim(const TAppObjAnimPtr& anim) { return SetField(CurrAnim, anim); }

int TAppObjAnimator::SetCurrAnimInd(int index) {
    CurrAnim = (index >= 0 && static_cast<size_t>(index) < Anims.size()) ? Anims[static_cast<size_t>(index)] : nullptr;
    return 0;
}

int TAppObjAnimator::SetCurrAnimId(int animId) {
    if (TAppObjAnimPtr found = AnimById(Anims, animId)) CurrAnim = found;
    return 0;
}

// Also 1 during a pending delay and after an unlooped run has reached its end, since nothing
// pauses the animator there; Animation_Finished tells the end.
int TAppObjAnimator::isPlaying() { return (CurrAnim && isPaused == 0) ? 1 : 0; }

int TAppObjAnimator::isPlayingAnim(const std::string& animName) {
    // Only asks which animation is current, so a paused or stopped one counts too.
    return (CurrAnim && CurrAnim->name == animName) ? 1 : 0;
}

int TAppObjAnimator::isPlayingAnimId(int animId) { return (CurrAnim && CurrAnim->id == animId) ? 1 : 0; }

int TAppObjAnimator::isPlayingAnimInd(int index) {
    if (!CurrAnim || index < 0 || static_cast<size_t>(index) >= Anims.size()) return 0;
    return Anims[static_cast<size_t>(index)] == CurrAnim ? 1 : 0;
}

int TAppObjAnimator::ResetAnimationTimer(int time) {
    if (!Timer) Timer = CreateAppPerTimer(time);
    else Timer->Reset(time);
    CurrAnimPer = 0.0f;
    return 0;
}

void TAppObjAnimator::_StartPlay(int time, int looped, float start, int delay, int sinus) {
    ResetAnimationTimer(time);
    // Has to follow the reset, which makes a missing timer and puts its position to 0. CurrAnimPer
    // stays 0 until Update first counts, whatever the start.
    Timer->Per = start;
    // Added in 64 bits and then clamped, as the sum can leave the 32-bit range: 2147483000 + 1000
    // becomes 2147483647 instead of wrapping to a negative time that would cancel the delay.
    const int64_t due = static_cast<int64_t>(AppMilliSecs()) + delay;
    DelayTime = static_cast<int32_t>(
        std::clamp<int64_t>(due, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    isSinus = sinus;
    isPaused = 0;
    isLooped = looped;
    // The first look at once, also while a delay is pending.
    if (const TAppObjAnimPtr anim = CurrAnim) anim->Update(0.0f);
}

int TAppObjAnimator::Animation_Play(const std::string& animName, int time, int looped, float start, int delay,
                                    int sinus) {
    SetCurrAnim(GetAnimByName(animName));
    _PlayFound("NAME", animName, Here(), time, looped, start, delay, sinus);
    return 0;
}

int TAppObjAnimator::Animation_PlayInd(int index, int time, int looped, float start, int delay, int sinus) {
    SetCurrAnimInd(index);
    _PlayFound("INDEX", std::to_string(index), Here(), time, looped, start, delay, sinus);
    return 0;
}

int TAppObjAnimator::Animation_PlayId(int animId, int time, int looped, float start, int delay, int sinus) {
    // SetCurrAnimId would keep the previous animation when the id is missing; here a miss has to
    // clear it so that _PlayFound can report it.
    SetCurrAnim(AnimById(Anims, animId));
    _PlayFound("INDEX", std::to_string(animId), Here(), time, looped, start, delay, sinus);
    return 0;
}

void TAppObjAnimator::_PlayFound(const char* how, const std::string& key, const TReportPlace& place, int time,
                                 int looped, float start, int delay, int sinus) {
    if (!CurrAnim)
        Error("Couldn't find animation (" + std::string(how) + "): '" + key + "' for object: '" + _ObjectName() + "'!",
              place);
    // Runs after a miss too: timer and flags are set, Update does nothing without a current
    // animation, and one given later through SetCurrAnim plays with these settings.
    _StartPlay(time, looped, start, delay, sinus);
}

int TAppObjAnimator::Animation_PlayAnim(const TAppObjAnimPtr& anim, int time, int looped, float start, int delay,
                                        int sinus) {
    // Returns before anything is changed, so whatever was playing goes on, unlike a failed look-up
    // by name, index or id.
    if (!anim) {
        Error("Trying to play NULL animation, for object '" + _ObjectName() + "'!", Here());
        return 0;
    }
    SetCurrAnim(anim);
    _StartPlay(time, looped, start, delay, sinus);
    return 0;
}

int TAppObjAnimator::Animation_Stop() {
    if (!Timer) return 0;
    // Passing the timer's own time keeps the duration, so Animation_Continue replays the run from
    // 0, not from the start position once given to the play call.
    ResetAnimationTimer(Timer->Time);
    isPaused = 1;
    return 0;
}

// Only the timer stands still: Update keeps applying the held position. A pending delay runs on,
// because DelayTime is a point on the clock.
int TAppObjAnimator::Animation_Pause() { return SetField(isPaused, 1); }

int TAppObjAnimator::Animation_Continue() { return SetField(isPaused, 0); }

// The exact comparison works because the timer stops at 1 itself; in a looped run it holds for a
// single update.
int TAppObjAnimator::Animation_Finished() { return CurrAnimPer == 1.0f ? 1 : 0; }

int TAppObjAnimator::AddAnim(const TAppObjAnimPtr& anim) { return CreateAnimsArrayFromList(WithAppended(Anims, anim)); }

int TAppObjAnimator::RemoveAnim(const TAppObjAnimPtr& anim) {
    std::vector<TAppObjAnimPtr> list = Anims;
    if (!EraseFirst(list, anim)) return 0;
    return CreateAnimsArrayFromList(list);
}

int TAppObjAnimator::CreateAnimsArrayFromList(const std::vector<TAppObjAnimPtr>& list) {
    // Indices can shift: {A, null, B} becomes {A, B, null}, so B moves from 2 to 1. CurrAnim holds
    // the animation itself and is not affected.
    Anims = PresentFirst(list);
    return 0;
}

int TAppObjAnimator::CheckAnimationsReliance() {
    EachOf(Anims, &TAppObjAnim::CheckReliance);
    return 0;
}

std::vector<std::string> TAppObjAnimator::GetAnimNamesArray() {
    std::vector<std::string> names;
    names.reserve(Anims.size());
    for (auto& anim : Anims)
        if (anim) names.push_back(anim->name);
    return names;
}

TAppObjAnimPtr TAppObjAnimator::GetAnimByName(const std::string& animName) {
    for (auto& anim : Anims)
        if (anim && anim->name == animName) return anim;
    return nullptr;
}

TAppObjComponentPtr TAppObjAnimator::Copy() {
    auto copy = std::make_shared<TAppObjAnimator>();
    copy->Anims.reserve(Anims.size());
    // Null slots are copied as well, so every index means the same animation in the copy.
    for (auto& anim : Anims) copy->Anims.push_back(anim ? anim->Copy() : nullptr);
    copy->DefaultAnim = DefaultAnim;
    copy->DefaultAnimTime = DefaultAnimTime;
    return copy;
}

int TAppObjAnimator::RetargetCopy(const TGameObjectCopyMap& map) {
    // Going over Anims is enough for a fresh copy, whose CurrAnim is still null.
    for (auto& anim : Anims)
        if (anim) anim->Retarget(map);
    return 0;
}

int TAppObjAnimator::Free() {
    TakeEachOf(Anims, &TAppObjAnim::Free);
    // A current animation that is not in Anims is only let go here, not freed.
    CurrAnim = nullptr;
    return TAppObjComponent::Free();
}

int TAppObjAnimator::Save(const TBlockFilePtr& block) {
    if (!block) return 0;
    SaveBase(block);
    AddIntToBlock(block, "DefaultAnim", DefaultAnim, 0);
    // The second value of the same entry, not a repeated one: number 1 with time 500 reads
    // DefaultAnim = 1, 500.
    AddIntToBlock(block, "DefaultAnim", DefaultAnimTime, 1);
    SaveAnims(block);
    return 0;
}

int TAppObjAnimator::SaveAnims(const TBlockFilePtr& block) {
    if (block) SaveAnimsInto(block, "ANIMS", Anims);
    return 0;
}

int TAppObjAnimator::Load(const TBlockFilePtr& block, TLoadList*) {
    if (!block) return 0;
    LoadBase(block);
    DefaultAnim = TruncToInt(GetBFNumber(block, "DefaultAnim", 0));
    DefaultAnimTime = TruncToInt(GetBFNumber(block, "DefaultAnim", 1));
    LoadAnims(block);
    return 0;
}

int TAppObjAnimator::LoadAnims(const TBlockFilePtr& block) {
    TBlockFilePtr anims = GetBlockFileNO_NEW(block, "ANIMS");
    if (!anims || anims->MyType != BF_BLOCK) return 0;
    // Obj and its sub-objects must be in place by now, since nested blocks are matched against
    // them. Loading twice appends the animations a second time.
    for (auto& animBlock : GetBlockFilesList(anims, "ANIM")) AddAnim(LoadAppAnim(Obj, animBlock));
    return 0;
}

TAppObjAnimatorPtr CreateAppAnimator(TGameObject* obj) {
    auto animator = std::make_shared<TAppObjAnimator>();
    animator->name = animator->GetTypeStr();
    animator->Obj = obj;
    // Without an object the returned pointer is the only owner of the animator. On an object that
    // already has one, Comp_Animator names the new animator afterwards.
    if (obj != nullptr) {
        obj->AddComponent(animator);
        obj->Comp_Animator = animator;
    }
    return animator;
}
