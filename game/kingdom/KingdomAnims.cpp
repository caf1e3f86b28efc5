/*
 * Plays the frame animations, movement and fading of the kingdom's creatures, and creates them. An
 * update of a creature runs its behaviour first, then advances its animation, then moves its
 * opacity toward the target. Behaviours learn from isAnimFinished that an animation has run
 * through and choose the next one by its id. The animation state (CurrAnim, FrameCount, Timex,
 * isAnimFinished) is shared by these steps, with Timex and the waiting times measured on the
 * AppMilliSecs clock. Walkers follow a closed route and can fade out once certain buildings are
 * owned.
 */
#include "game/kingdom/KingdomAnims.h"

#include "engine/basics/AppTime.h"
#include "engine/fading/EkranTools.h"
#include "game/kingdom/Kingdom.h"
#include "platform/Graphics.h"
#include "platform/Random.h"
#include "engine/system/Setter.h"

namespace {

// The scene's width: the rabbit turns back this far in from its right edge.
constexpr float SceneWidth = 1366;
// At 0.05 a step, a full fade between 0 and 1 takes 20 steps.
constexpr float FadeStep = 0.05f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frame animation

int TKingdomAnimObj::LoadMyAnimObject(const std::string& url, int flags) {
    // The first animation plays once, not looped, so its end raises isAnimFinished and hands over
    // to the behaviour.
    AnimObject = LoadAnimObject(url, flags);
    if (AnimObject && !AnimObject->Anims.empty()) PlayAnim(AnimObject->Anims.front(), 0);
    return 0;
}

// Starts the animation from its first frame and drops a pending end signal. CurrFrame changes only
// when the frame index lies inside AnimObject->Frames; otherwise the previous picture stays.
int TKingdomAnimObj::PlayAnim(const TAnimDataPtr& anim, int loop) {
    CurrAnim = anim;
    FrameCount = 0;
    isAnimFinished = 0;
    isLoop = loop;
    // An animation without frames shows nothing new and ends at once.
    if (!anim || anim->Frames.empty()) {
        Timex = AppMilliSecs();
        return 0;
    }
    const int frame = anim->Frames.front();
    if (AnimObject && frame >= 0 && frame < static_cast<int>(AnimObject->Frames.size()))
        CurrFrame = AnimObject->Frames[static_cast<size_t>(frame)];
    // Timex is the time after which the frame may change; a missing delay counts as 0 ms.
    Timex = AppMilliSecs() + (anim->FrameDelay.empty() ? 0 : anim->FrameDelay.front());
    return 0;
}

int TKingdomAnimObj::PlayAnimId(int animId, int loop) {
    // An id the animation object doesn't have leaves the current animation, its timing and its
    // finished flag as they were.
    if (auto anim = GetAnim(animId)) PlayAnim(anim, loop);
    return 0;
}

TAnimDataPtr TKingdomAnimObj::GetAnim(int animId) { return AnimObject ? AnimObject->GetAnim(animId) : nullptr; }

int TKingdomAnimObj::GetNextFrame() {
    if (!CurrAnim) return 0;
    const int last = static_cast<int>(CurrAnim->Frames.size()) - 1;
    ++FrameCount;
    // The end is noticed one step after the last frame. With three frames, FrameCount goes 0, 1,
    // 2, and the next call makes it 3, sets it back to 2 and raises the flag, so the last frame
    // has had its own delay before the end is reported.
    if (FrameCount > last) {
        FrameCount = last < 0 ? 0 : last;
        isAnimFinished = 1;
    }
    // An animation without frames has already been marked finished above; leaving here avoids
    // reading index 0 of an empty list.
    if (last < 0) return 0;
    const int frame = CurrAnim->Frames[static_cast<size_t>(FrameCount)];
    if (AnimObject && frame >= 0 && frame < static_cast<int>(AnimObject->Frames.size()))
        CurrFrame = AnimObject->Frames[static_cast<size_t>(frame)];
    const size_t at = static_cast<size_t>(FrameCount);
    Timex = AppMilliSecs() + (at < CurrAnim->FrameDelay.size() ? CurrAnim->FrameDelay[at] : 0);
    return 0;
}

int TKingdomAnimObj::UpdateAnim() {
    if (!CurrAnim) return 0;
    // The flag was raised in an earlier update, so UpdateBehaviour has already had its chance to
    // see it and start something else, which would have cleared it.
    if (isAnimFinished != 0) {
        if (isLoop != 0) {
            isAnimFinished = 0;
            FrameCount = 0;
        } else {
            // A finished animation that doesn't loop is let go, but isAnimFinished stays 1 and
            // CurrFrame keeps the last picture, so the creature is still drawn.
            CurrAnim = nullptr;
            return 0;
        }
    }
    // At most one frame is advanced per update: after a long pause the animation continues from
    // where it was and doesn't skip ahead.
    if (AppMilliSecs() > Timex) GetNextFrame();
    return 0;
}

int TKingdomAnimObj::UpdateA() {
    // Hide and Show only set the target da; the opacity a gets there here, over several updates.
    MoveTowardTarget(a, da, FadeStep);
    SetA(a);
    return 0;
}

int TKingdomAnimObj::Hide() { return SetField(da, 0); }

int TKingdomAnimObj::Show() { return SetField(da, 1); }

int TKingdomAnimObj::OnDraw() {
    if (CurrFrame) DrawImage(CurrFrame, DrawX, DrawY);
    return 0;
}

int TKingdomAnimObj::OnStart() { return SetField(isUpdatedWithDraw, 1); }

int TKingdomAnimObj::UpdateObject() {
    // The behaviour must run before UpdateAnim, which clears the finished flag of a looped
    // animation. In the other order the behaviours that wait for the end of a looped pass would
    // miss it.
    UpdateBehaviour();
    UpdateAnim();
    UpdateA();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Animals and farmers

int TAnimal::UpdateBehaviour() {
    // Alternates between animations 1 and 2, each played once, switching whenever the running one
    // has finished.
    if (isAnimFinished == 0) return 0;
    if (isIdle == 0) {
        PlayAnimId(1, 0);
        // PlayAnimId has just set Timex for the first frame, so this holds that frame longer by a
        // random multiple of 150 ms. Before the call the addition would be overwritten.
        Timex += 150 * Rand(1, 3);
        isIdle = 1;
    } else {
        PlayAnimId(2, 0);
        isIdle = 0;
    }
    return 0;
}

int THuman::UpdateBehaviour() {
    // Once the opening animation ends, animation 1 takes over. The flag also rises at the end of
    // its looped passes, and each time it is restarted here from its first frame.
    if (isAnimFinished != 0) PlayAnimId(1, 1);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The crow

int TBird::UpdateBehaviour() {
    // The first crossing's speed is drawn when the bird first flies, not when it is made: making
    // the kingdom at start-up then takes nothing from the shared random sequence.
    if (Speed == 0) Speed = static_cast<float>(Rnd(1, 2));
    // The wings are kept going before the StartTime check, so the animation also runs while the
    // bird waits for its next crossing.
    if (isAnimFinished != 0) PlayAnimId(1, 0);
    if (AppMilliSecs() < StartTime) return 0;
    SetX(GetX() + static_cast<float>(dir) * Speed * delta);
    const float x = GetX();
    // The limits lie outside the 1366-wide scene, so the bird is reset out of sight. For example,
    // with dir 1, Speed 4 and delta 1, it goes from -64 to 1404 in 367 updates.
    if ((dir > 0 && x > 1400) || (dir <= 0 && x < -100)) Reset();
    return 0;
}

int TBird::Reset() {
    Speed = static_cast<float>(Rnd(3, 5));
    const int y = Rand(128, 568);
    SetPosition(-64, static_cast<float>(y));
    // Until this time UpdateBehaviour returns before moving the bird, so it waits just outside the
    // left edge.
    StartTime = AppMilliSecs() + 1250 * Rand(1, 3);
    return 0;
}

int TBird::OnDraw() {
    if (!CurrFrame) return 0;
    int r = 0, g = 0, b = 0;
    // Colour, opacity and scale are read before the shadow changes them and put back afterwards,
    // so the bird itself is drawn with its own values. At opacity 0.5 the shadow gets 0.05. The
    // shadow goes first so that the bird covers it where they overlap.
    GetColor(r, g, b);
    const float alpha = GetAlpha();
    float sx = 1, sy = 1;
    GetScale(sx, sy);
    // The shadow on the ground below.
    SetColor(0, 0, 0);
    SetAlpha(alpha * 0.1f);
    SetScale(sx * 0.5f, sy * 0.5f);
    DrawImage(CurrFrame, DrawX, DrawY + 128);
    SetColor(r, g, b);
    SetAlpha(alpha);
    SetScale(sx, sy);
    DrawImage(CurrFrame, DrawX, DrawY);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The rabbit

int TRabbit::UpdateBehaviour() {
    // The states run 0 coming in, 1 staying in place, 2 going back out, 3 waiting outside, then 0
    // again. Animation 3 accompanies movement to the right and 4 movement to the left, so a rabbit
    // at the left edge enters with 3 and leaves with 4.
    const bool left = AtLeft != 0;
    const float x = GetX();
    switch (state) {
        case 0:
            SetX(x + (left ? MoveSpeed : -MoveSpeed) * delta);
            // Passing the border isn't enough: the walk must also have just ended a pass, so the
            // rabbit may go somewhat further in before it stops. With a Border of 200, the one on
            // the right must be below x = 1166.
            if (isAnimFinished != 0 &&
                (left ? GetX() > static_cast<float>(Border) : GetX() < SceneWidth - static_cast<float>(Border))) {
                state = 1;
                PlayAnimId(left ? 1 : 2, 1);
            }
            break;
        case 1:
            // The animation is started as looped, but the first completed pass already ends this
            // state.
            if (isAnimFinished != 0) {
                state = 2;
                PlayAnimId(left ? 4 : 3, 1);
            }
            break;
        case 2:
            SetX(x + (left ? -MoveSpeed : MoveSpeed) * delta);
            // The rabbit counts as gone 64 pixels beyond its edge, at x below -64 or above 1430,
            // and then stays away for 3000 ms.
            if (left ? GetX() < -64 : GetX() > SceneWidth + 64) {
                state = 3;
                NextTime = AppMilliSecs() + 3000;
            }
            break;
        case 3:
            if (AppMilliSecs() > NextTime) {
                state = 0;
                PlayAnimId(left ? 3 : 4, 1);
            }
            break;
        default: break;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Walkers

int TWalkingHuman::Start() {
    TGameObject::Start();
    // Without a route (its file is missing) the walker has nowhere to be: it stays out of sight.
    if (Route.empty() || !Route.front()) {
        HideNow();
        return 0;
    }
    // The walker is put on the first point before NextMove chooses the first leg and its walk.
    SetPosition(Route.front()->x, Route.front()->y);
    NextMove();
    return 0;
}

int TWalkingHuman::NextMove() {
    const int count = static_cast<int>(Route.size());
    if (count == 0) return 0;
    // CurrN is the point being walked to, and the route is closed. With three points the legs are
    // 0 to 1, 1 to 2 and 2 to 0, where CurrN 0 takes the last point as its start. A single point
    // gives a leg from itself to itself, so the walker stands still.
    CurrN = (CurrN + 1) % count;
    CurrPer = 0;
    const auto& from = Route[static_cast<size_t>(CurrN == 0 ? count - 1 : CurrN - 1)];
    const auto& to = Route[static_cast<size_t>(CurrN)];
    if (!from || !to) return 0;
    const float dx = to->x - from->x, dy = to->y - from->y;
    // Screen y grows downward. A leg straight along an axis keeps the walk it has.
    if (dx > 0 && dy > 0) PlayAnimId(3, 1);
    else if (dx < 0 && dy > 0) PlayAnimId(4, 1);
    else if (dx < 0 && dy < 0) PlayAnimId(1, 1);
    else if (dx > 0 && dy < 0) PlayAnimId(2, 1);
    return 0;
}

int TWalkingHuman::UpdateBehaviour() {
    // This is checked at every update, so a building bought while the kingdom is open also sends
    // the walker away, and a Show is undone while such a building is owned.
    if (HideByConditions != 0) CheckIfHide();
    const int count = static_cast<int>(Route.size());
    if (count == 0) return 0;
    // The exact comparison works because the std::min below ends each leg at precisely 1.0f.
    if (CurrPer == 1.0f) NextMove();
    // Speed is a share of the leg, not pixels: at 0.01 and delta 1 any leg takes about 100
    // updates, however long it is.
    CurrPer = std::min(CurrPer + Speed * delta, 1.0f);
    const auto& from = Route[static_cast<size_t>(CurrN == 0 ? count - 1 : CurrN - 1)];
    const auto& to = Route[static_cast<size_t>(CurrN)];
    if (!from || !to) return 0;
    SetPosition(from->x + (to->x - from->x) * CurrPer, from->y + (to->y - from->y) * CurrPer);
    return 0;
}

int TWalkingHuman::CheckIfHide() {
    if (!Kingdom) return 0;
    // One owned building from Conditions is enough. This only ever fades the walker out; it never
    // brings it back.
    for (int buildingId : Conditions) {
        if (Kingdom->isObjectAvailable(buildingId) != 0) {
            Hide();
            break;
        }
    }
    return 0;
}

int TWalkingHuman::Hide() { return SetField(da, 0); }

int TWalkingHuman::Show() {
    // The target is what HasPlace returns, so a 0 from it keeps the walker faded out even when it
    // is asked to show.
    da = static_cast<float>(HasPlace());
    return 0;
}

int TWalkingHuman::HideNow() {
    // The target has to be cleared along with the opacity, or UpdateA would fade the walker in
    // again.
    da = 0;
    a = 0;
    SetA(0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Creation

namespace {

template <class T>
std::shared_ptr<T> MakeCreature(const std::string& name, const std::vector<int>& conditions, TGameObject* parent,
                                int layer) {
    auto obj = std::make_shared<T>();
    obj->isUpdatedWithDraw = 1;
    obj->isNotSaved = 1;
    obj->DrawLayer = layer;
    obj->name = name;
    obj->Conditions = conditions;
    // Without a parent the creature is attached to nothing, and the returned pointer is what keeps
    // it alive.
    if (parent != nullptr) parent->AddSubObject(obj);
    return obj;
}

// A creature with its frames loaded, standing at (x, y).
template <class T>
std::shared_ptr<T> MakePlacedCreature(const std::string& name, const std::vector<int>& conditions,
                                      const std::string& url, int x, int y, TGameObject* parent, int layer) {
    auto obj = MakeCreature<T>(name, conditions, parent, layer);
    obj->LoadMyAnimObject(url, 6);
    obj->SetPosition(static_cast<float>(x), static_cast<float>(y));
    return obj;
}

}  // namespace

std::shared_ptr<TAnimal> CreateAnimal(const std::string& name, const std::vector<int>& conditions,
                                      const std::string& url, int x, int y, TGameObject* parent, int layer) {
    return MakePlacedCreature<TAnimal>(name, conditions, url, x, y, parent, layer);
}

std::shared_ptr<THuman> CreateHuman(const std::string& name, const std::vector<int>& conditions, const std::string& url,
                                    int x, int y, TGameObject* parent, int layer) {
    return MakePlacedCreature<THuman>(name, conditions, url, x, y, parent, layer);
}

std::shared_ptr<TRabbit> CreateRabbit(const std::string& name, const std::vector<int>& conditions,
                                      const std::string& url, int atLeft, int x, int y, TGameObject* parent,
                                      int layer) {
    auto obj = MakeCreature<TRabbit>(name, conditions, parent, layer);
    obj->AtLeft = atLeft;
    obj->LoadMyAnimObject(url, 6);
    obj->SetPosition(static_cast<float>(x), static_cast<float>(y));
    // This replaces the opening animation started by the load: the rabbit begins in its walk
    // toward the middle, the same one it uses on each return.
    obj->PlayAnimId(atLeft != 0 ? 3 : 4, 1);
    return obj;
}

std::shared_ptr<TBird> CreateBird(const std::string& name, const std::vector<int>& conditions, const std::string& url,
                                  int x, int y, TGameObject* parent, int layer, int dir) {
    auto obj = MakePlacedCreature<TBird>(name, conditions, url, x, y, parent, layer);
    obj->dir = dir;
    return obj;
}

namespace {

std::shared_ptr<TWalkingHuman> MakeWalker(const std::string& name, const std::vector<int>& conditions,
                                          TGameObject* parent, int layer, float speed, int hideByConditions) {
    auto obj = MakeCreature<TWalkingHuman>(name, conditions, parent, layer);
    obj->Speed = speed;
    obj->HideByConditions = hideByConditions;
    return obj;
}

}  // namespace

std::shared_ptr<TWalkingHuman> CreateWalkingHuman(const std::string& name, const std::vector<int>& conditions,
                                                  const std::string& anim, const TDimArray& route, TGameObject* parent,
                                                  int layer, float speed, int hideByConditions) {
    auto obj = MakeWalker(name, conditions, parent, layer, speed, hideByConditions);
    // The frames must be there before Start, whose NextMove picks a walk from the loaded
    // animations.
    if (!anim.empty()) obj->LoadMyAnimObject(anim, 6);
    obj->Route = route;
    obj->Start();
    return obj;
}

// Uses an animation object that is already loaded instead of reading one from a file; the current
// frame and its timing are still the walker's own.
std::shared_ptr<TWalkingHuman> CreateWalkingHuman(const std::string& name, const std::vector<int>& conditions,
                                                  const TAnimObjectPtr& anim, const TDimArray& route,
                                                  TGameObject* parent, int layer, float speed, int hideByConditions) {
    auto obj = MakeWalker(name, conditions, parent, layer, speed, hideByConditions);
    if (anim) {
        obj->AnimObject = anim;
        // This gives the walker a picture even if its first leg runs straight along an axis, for
        // which NextMove chooses no walk.
        if (!anim->Anims.empty()) obj->PlayAnim(anim->Anims.front(), 0);
    }
    obj->Route = route;
    obj->Start();
    return obj;
}
