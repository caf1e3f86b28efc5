/*
 * Evaluates a colour curve and edits its stops. A lookup leaves the two enclosing stops and the
 * blend fraction in class-wide scratch, which the evaluating methods read at once, because the
 * next lookup on any gradient overwrites it. Adding or removing a stop ends in Sort, since lookups
 * need ascending positions.
 */
#include "engine/data/Gradient.h"

#include "engine/data/Keyframes.h"
#include <algorithm>

#include "engine/data/Interpolation.h"
#include "engine/basics/Basics.h"
#include "engine/data/BoxedNumbers.h"

std::shared_ptr<TRGB> TGradient::CounterRGB = std::make_shared<TRGB>();
std::shared_ptr<TRGB> TGradient::OpRGB1;
std::shared_ptr<TRGB> TGradient::OpRGB2;
float TGradient::Per = 0.0f;

void ResetGradientScratch() {
    TGradient::CounterRGB = std::make_shared<TRGB>();
    TGradient::OpRGB1.reset();
    TGradient::OpRGB2.reset();
    TGradient::Per = 0.0f;
}

// Stops held elsewhere, the scratch pointers included, outlive this.
void TGradient::Free() { rgb = TRGBArray(); }

std::shared_ptr<TGradient> TGradient::Copy() const { return NewWith<TGradient>(&TGradient::rgb, CopyEach(rgb, true)); }

std::shared_ptr<TRGB> TGradient::GetRGB(float position) {
    return MadeBy<TRGB>([&](TRGB& out) { PutRGB(out, position); });
}

void TGradient::PutRGB(TRGB& target, float position) {
    // A lone stop is copied without FindTwo, so the scratch still describes an earlier lookup.
    if (rgb.size() == 1) {
        if (rgb[0]) target.SetDataFromOtherRGB(*rgb[0]);
        return;
    }
    FindTwo(position);
    if (!OpRGB1 || !OpRGB2) return;  // no stops: the target keeps its colour
    LerpRGB(target, *OpRGB1, *OpRGB2, Per);
}

void TGradient::PutToVar(int32_t& r, int32_t& g, int32_t& b, float& a, float position) {
    if (!CounterRGB) CounterRGB = std::make_shared<TRGB>();
    TRGB& scratch = *CounterRGB;
    // Start from the variables, so that a gradient without stops leaves them as they are.
    scratch.r = r;
    scratch.g = g;
    scratch.b = b;
    scratch.a = a;
    PutRGB(scratch, position);
    r = scratch.r;
    g = scratch.g;
    b = scratch.b;
    a = scratch.a;
}

void TGradient::PutSolidToVar(int32_t& r, int32_t& g, int32_t& b, float& a, float position) {
    FindTwo(position);
    if (!OpRGB1) return;
    r = OpRGB1->r;
    g = OpRGB1->g;
    b = OpRGB1->b;
    a = OpRGB1->a;
}

void TGradient::FindTwo(float position) { FindTwoInto(rgb, position, &TRGB::position, OpRGB1, OpRGB2, Per); }

void TGradient::DeleteRGB(const std::shared_ptr<TRGB>& stop) {
    if (rgb.size() == 2) return;
    // The pointers are compared, so a different stop object with equal fields is not found.
    const auto it = std::find(rgb.begin(), rgb.end(), stop);
    if (it != rgb.end()) rgb.erase(it);
    Sort();
}

void TGradient::PutIn(const std::shared_ptr<TRGB>& stop) {
    if (AppendStop(rgb, stop)) Sort();
}

std::shared_ptr<TRGB> TGradient::SplitIn(float position) {
    // The colour is taken before the new stop joins the curve, and the position is set before
    // PutIn because PutIn sorts by it.
    auto stop = GetRGB(position);
    stop->position = position;
    PutIn(stop);
    return stop;
}

int32_t TGradient::GradientSortFunction(const TRGB& o1, const TRGB& o2) {
    // Positions 0.5 and 0.5005 differ by about 0.5 after scaling, which truncates to 0, so they
    // count as equal.
    return PositionOrder(o1.position, o2.position);
}

void TGradient::Sort() {
    static const TRGB origin{0, 0, 0, 1.0f, 0.0f};  // a missing stop sorts as position 0
    SortStops(rgb, &GradientSortFunction, origin);
}

void TGradient::FromString(const std::string& text) {
    // A caller that reads unordered text must call Sort before evaluating.
    rgb = LoadEach(text, "#",
                   [](const std::string& piece) { return MadeBy<TRGB>([&](TRGB& stop) { stop.FromString(piece); }); });
}

std::string TGradient::ToString() const { return JoinTexts(rgb, "#"); }
