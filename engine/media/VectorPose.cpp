/*
 * Stores, copies and blends the poses of a vector part, and evaluates animations made of steps
 * that each tie a pose to a position. Evaluating one picks the two steps around the requested
 * position, copies their poses into shared scratch states, turns the position into a fraction
 * between them and blends the result into the caller's target. The chosen steps and scratch states
 * are static, shared by all animations, so the corners must be picked before the fraction is
 * computed and two evaluations must not overlap. Steps find their poses by index in a part, so a
 * part's poses have to exist before its animations are loaded.
 */
#include "engine/media/VectorPose.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Fields.h"
#include "engine/data/Interpolation.h"
#include "engine/system/Error.h"
#include "engine/media/VectorParts.h"
#include "platform/Maths.h"
#include "platform/Strings.h"

// ---------------------------------------------------------------------------------------------
// Poses

namespace {
using S = TAppVectorState;
// One table drives saving, loading and copying. Rows with the same entry name share one block
// entry at different positions, so changing a name or position changes the file format. Rows
// without a name take part only in copying.
constexpr TField<S> kStateFields[] = {
    {"name", 0, &S::Name, FieldForm::Plain, FieldUse::NotCopied},
    {"DistAngle", 0, &S::Dist},
    {"DistAngle", 1, &S::Angle},
    {"Transform", 0, &S::Rotation},
    {"Transform", 1, &S::ScaleX},
    {"Transform", 2, &S::ScaleY},
    {"RGB", 0, &S::Alpha},
    {"RGB", 1, &S::red, FieldForm::Number},
    {"RGB", 2, &S::green, FieldForm::Number},
    {"RGB", 3, &S::blue, FieldForm::Number},
    {"n", 0, &S::n, FieldForm::Number},
    {"Handle", 0, &S::hx, FieldForm::Whole},
    {"Handle", 1, &S::hy, FieldForm::Whole},
    // Measured by the object, not saved.
    {nullptr, 0, &S::Width},
    {nullptr, 0, &S::Height},
    {nullptr, 0, &S::TempWidth},
    {nullptr, 0, &S::TempHeight},
};
}  // namespace

int TAppVectorState::Save(const TBlockFilePtr& block) {
    if (block) SaveFields(block, *this, kStateFields);
    return 0;
}

int TAppVectorState::Load(const TBlockFilePtr& block) {
    if (block) LoadFields(block, *this, kStateFields);
    return 0;
}

namespace {
// Copies the values instead of sharing the pointer, so changing one pose's box never changes
// another's. A null source leaves the target's box as it was.
void CopyRect(std::shared_ptr<TDim>& mine, const std::shared_ptr<TDim>& theirs) {
    if (!theirs) return;
    if (!mine) mine = std::make_shared<TDim>();
    mine->x = theirs->x;
    mine->y = theirs->y;
    mine->w = theirs->w;
    mine->h = theirs->h;
}
}  // namespace

int TAppVectorState::CopyFrom(const TAppVectorState& other) {
    if (&other == this) return 0;
    CopyFields(*this, other, kStateFields);
    CopyRect(tempBox, other.tempBox);
    CopyRect(box, other.box);
    return 0;
}

std::string TAppVectorState::ToString() const {
    return "(NAME: " + Name + ")    " + "(Dist, angle: " + FloatToString(Dist) + ", " + FloatToString(Angle) + ")    " +
           "(Rot, scale: " + FloatToString(Rotation) + ", " + FloatToString(ScaleX) + ", " + FloatToString(ScaleY) +
           ")    ";
}

TAppVectorStatePtr CreateVectorState(float dist, float angle, float scaleX, float scaleY, float rotation, float alpha,
                                     int32_t n) {
    auto s = std::make_shared<TAppVectorState>();
    s->Dist = dist;
    s->Angle = angle;
    s->ScaleX = scaleX;
    s->ScaleY = scaleY;
    s->Rotation = rotation;
    s->Alpha = alpha;
    s->n = n;
    return s;
}

// The copy does not take over the pose's name, because the field table excludes it from copying.
TAppVectorStatePtr CopyVectorState(const TAppVectorStatePtr& state) {
    if (!state) return nullptr;
    auto s = std::make_shared<TAppVectorState>();
    s->CopyFrom(*state);
    return s;
}

void LerpVectorState(TAppVectorState& target, const TAppVectorState& a, const TAppVectorState& b, float t) {
    // The fields a pose animates; the rest (name, graphic, colour, sizes) stay the target's.
    static constexpr float S::*kBlended[] = {
        &S::Dist, &S::Angle, &S::ScaleX, &S::ScaleY, &S::Alpha, &S::Rotation, &S::hx, &S::hy,
    };
    // Angles are blended as plain numbers with no wrap: halfway from 350 to 10 is 180, not 0.
    for (const auto field : kBlended) target.*field = Lerp(a.*field, b.*field, t);
}

// ---------------------------------------------------------------------------------------------
// Steps

int TAVectorAnimStep::Save(const TBlockFilePtr& block, int index) {
    if (!block) return 0;
    // Only the position is written here; the pose index is written by the animation's own Save.
    AddFloatToBlock(block, "StatesPer", per, index);
    return 0;
}

std::string TAVectorAnimStep::ToString() const {
    return "(STATE: " + (state ? state->ToString() : std::string("NULL")) + ", Per = " + FloatToString(per) +
           " n = " + IntToString(n) + ")";
}

// The step shares the pose, so a later change to that pose shows in the animation.
TAVectorAnimStepPtr CreateAnimStep(const TAppVectorStatePtr& state, int32_t n, float per) {
    auto s = std::make_shared<TAVectorAnimStep>();
    s->state = state;
    s->n = n;
    s->per = per;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Animations

TAppVectorStatePtr TAppVectorAnim::State1 = std::make_shared<TAppVectorState>();
TAppVectorStatePtr TAppVectorAnim::State2 = std::make_shared<TAppVectorState>();
// The steps chosen by the last GetCorners, null when it found none; CountStepPer reads them.
TAVectorAnimStepPtr TAppVectorAnim::AnimState1;
TAVectorAnimStepPtr TAppVectorAnim::AnimState2;

void TAppVectorAnim::ResetGlobals() {
    State1 = std::make_shared<TAppVectorState>();
    State2 = std::make_shared<TAppVectorState>();
    AnimState1.reset();
    AnimState2.reset();
}

int TAppVectorAnim::Save(const TBlockFilePtr& block) {
    if (!block) return 0;
    AddStringToBlock(block, "name", name, 0);
    // Slot 0 holds the count and the indices follow from slot 1, while "StatesPer" starts at slot
    // 0. Poses 0 and 2 at positions 0 and 1 give StatesInd 2, 0, 2 and StatesPer 0, 1.
    AddIntToBlock(block, "StatesInd", static_cast<int32_t>(StatesInd.size()), 0);
    // The counter i is declared outside this function, so nothing called in such a loop may change
    // it.
    for (i = 0; i < static_cast<int32_t>(StatesInd.size()); ++i) AddIntToBlock(block, "StatesInd", StatesInd[i], i + 1);
    for (i = 0; i < static_cast<int32_t>(States.size()); ++i)
        if (States[i]) States[i]->Save(block, i);
    return 0;
}

int TAppVectorAnim::Load(const TBlockFilePtr& block, TAppVector* part) {
    // Cleared before the null check, so a null block leaves an animation without steps.
    States.clear();
    StatesInd.clear();
    if (!block) return 0;
    name = GetBFString(block, "Name", 0);
    // The count is only a claim: never read past the indices that are really there.
    int32_t count = TruncToInt(GetBFNumber(block, "StatesInd", 0));
    TBlockFilePtr indEntry = GetBlockEntryNO_NEW(block, "StatesInd");
    // One less than the entry's size, because slot 0 is the count itself.
    int32_t present = indEntry ? indEntry->GetSize() - 1 : 0;
    if (count > present) {
        Error("Animation '" + name + "' claims " + IntToString(count) + " steps but lists " +
                  IntToString(std::max(present, 0)) + "!",
              Here());
        count = present;
    }
    for (i = 1; i <= count; ++i) {
        int32_t index = TruncToInt(GetBFNumber(block, "StatesInd", i));
        float per = GetBFNumber(block, "StatesPer", i - 1);
        TAppVectorStatePtr pose = part ? part->GetState(index) : nullptr;
        if (!pose) {
            Error("Animation '" + name + "' names pose " + IntToString(index) + ", which does not exist; step skipped!",
                  Here());
            // Skipping both lists together keeps StatesInd and States parallel.
            continue;
        }
        StatesInd.push_back(index);
        States.push_back(CreateAnimStep(pose, index, per));
    }
    return 0;
}

// The exact comparison works because AddStep assigns exactly 0 and 1 to the end steps.
int TAppVectorAnim::isBegin() {
    for (i = 0; i < static_cast<int32_t>(States.size()); ++i)
        if (States[i] && States[i]->per == 0.0f) return 1;
    return 0;
}

int TAppVectorAnim::isEnd() {
    for (i = 0; i < static_cast<int32_t>(States.size()); ++i)
        if (States[i] && States[i]->per == 1.0f) return 1;
    return 0;
}

// Positions closer than about 0.00001 truncate to 0 and count as equal; 0.25 against 0.5 gives
// -25000.
int TAppVectorAnim::AvasFunc(const TAVectorAnimStep& a, const TAVectorAnimStep& b) {
    float fa = a.per * 100000.0f;
    float fb = b.per * 100000.0f;
    // Saturated: steps far apart (or at infinity) still sort, and never overflow.
    return TruncToInt(fa - fb);
}

int TAppVectorAnim::AddStep(const TAVectorAnimStepPtr& step) {
    if (!step) return 0;
    // The ends are filled first, overriding the position asked for and changing the caller's step.
    // Steps added at 0.3, 0.6 and 0.5 end up at 0, 1 and 0.5, sorted as 0, 0.5, 1.
    if (isBegin() == 0) step->per = 0.0f;
    if (step->per != 0.0f && isEnd() == 0) step->per = 1.0f;
    std::vector<TAVectorAnimStepPtr> list = GetStatesList();
    list.push_back(step);
    // Stable, so steps at equal positions stay in the order they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const TAVectorAnimStepPtr& a, const TAVectorAnimStepPtr& b) { return AvasFunc(*a, *b) < 0; });
    States = list;
    StatesInd.clear();
    for (i = 0; i < static_cast<int32_t>(States.size()); ++i) StatesInd.push_back(States[i]->n);
    return 0;
}

std::vector<TAVectorAnimStepPtr> TAppVectorAnim::GetStatesList() {
    std::vector<TAVectorAnimStepPtr> list;
    for (const auto& s : States)
        if (s) list.push_back(s);
    // Leaves the shared counter at the list's length, so a loop counting with i must not call
    // this.
    i = static_cast<int32_t>(States.size());
    return list;
}

// On failure it returns false with both corner steps null and s1 and s2 untouched.
bool TAppVectorAnim::GetCorners(TAppVectorState& s1, TAppVectorState& s2, float per) {
    // Corners are chosen afresh by every evaluation: nothing of an earlier one is reused.
    AnimState1.reset();
    AnimState2.reset();
    if (States.empty()) return false;
    const size_t count = States.size();
    size_t a = 0, b = 0;
    if (per <= 0.0f) {
        a = b = 0;
    } else if (per >= 1.0f) {
        a = b = count - 1;
    } else if (count < 2) {
        a = b = 0;
    } else {
        bool found = false;
        for (size_t k = 0; k + 1 < count; ++k) {
            // Both ends are inclusive and the first match wins: with steps at 0, 0.5 and 1,
            // position 0.5 takes the first pair and lands on its end.
            if (States[k]->per <= per && per <= States[k + 1]->per) {
                a = k;
                b = k + 1;
                found = true;
                break;
            }
        }
        if (!found) {
            // Before the first step, after the last, or in an unordered list: hold the step
            // nearest to the position (the earlier one on a tie).
            size_t best = 0;
            float bestDist = std::fabs(States[0]->per - per);
            for (size_t k = 1; k < count; ++k) {
                float d = std::fabs(States[k]->per - per);
                if (d < bestDist) {
                    best = k;
                    bestDist = d;
                }
            }
            a = b = best;
        }
    }
    if (!States[a] || !States[b] || !States[a]->state || !States[b]->state) return false;
    s1.CopyFrom(*States[a]->state);
    s2.CopyFrom(*States[b]->state);
    // Set only after every check has passed, so CountStepPer sees either both corners or none.
    AnimState1 = States[a];
    AnimState2 = States[b];
    return true;
}

float TAppVectorAnim::CountStepPer(float per) {
    if (!AnimState1 || !AnimState2) return 1.0f;
    PartPer = AnimState2->per - AnimState1->per;
    CurrPer = per - AnimState1->per;
    // Both corners are the same step, or two steps share a position. Returning 1 avoids dividing
    // by zero and yields the second corner's pose.
    if (PartPer == 0.0f) return 1.0f;
    return CurrPer / PartPer;
}

int TAppVectorAnim::CountStepState(TAppVectorState& target, float per) {
    if (!State1) State1 = std::make_shared<TAppVectorState>();
    if (!State2) State2 = std::make_shared<TAppVectorState>();
    // Without usable corners the target keeps its values, and the return value is 0 either way.
    // This call must precede CountStepPer, which reads the corners it sets.
    if (!GetCorners(*State1, *State2, per)) return 0;
    float t = CountStepPer(per);
    LerpVectorState(target, *State1, *State2, t);
    return 0;
}

// Rebuilds the animation for another part: indices and positions stay, but each step points to
// that part's own pose at the same index. Where the part has no such pose the step is kept with a
// null pose, and GetCorners fails whenever it picks that step.
TAppVectorAnimPtr TAppVectorAnim::RecountForSubVector(TAppVector* part) {
    auto anim = std::make_shared<TAppVectorAnim>();
    anim->name = name;
    anim->StatesInd = StatesInd;
    for (i = 0; i < static_cast<int32_t>(States.size()); ++i) {
        if (!States[i]) continue;
        int32_t index = States[i]->n;
        anim->States.push_back(CreateAnimStep(part ? part->GetState(index) : nullptr, index, States[i]->per));
    }
    return anim;
}

std::string TAppVectorAnim::ToString() const { return Upper(name); }

// The new animation has no steps, so evaluating it changes nothing until AddStep or Load supplies
// some.
TAppVectorAnimPtr CreateVectorAnim(void* /*obj*/, const std::string& name) {
    auto anim = std::make_shared<TAppVectorAnim>();
    anim->name = name;
    return anim;
}
