/*
 * Evaluates, edits, plots and stores a curve of scale-and-rotation stops. A read first calls
 * FindTwo, which leaves the chosen segment in the static OpTFR1, OpTFR2 and Per, and then takes
 * its result from those three at once, before a read of another curve replaces them. PutIn and
 * RemoveTFR end in Sort because the segment search needs ascending positions, whereas the text
 * readers and CreateTransform take the order they are given.
 */
#include "engine/data/Transform.h"

#include "engine/data/Keyframes.h"
#include <algorithm>

#include "engine/data/Interpolation.h"
#include "engine/basics/Basics.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/Graphics.h"
#include "engine/system/Setter.h"

std::shared_ptr<TTFR> TTransform::CounterTFR = std::make_shared<TTFR>();
std::shared_ptr<TTFR> TTransform::OpTFR1;
std::shared_ptr<TTFR> TTransform::OpTFR2;
float TTransform::Per = 0.0f;

// OpTFR1 and OpTFR2 share ownership, so until this runs or another FindTwo replaces them they keep
// stops alive even after their curve is gone.
void ResetTransformScratch() {
    TTransform::CounterTFR = std::make_shared<TTFR>();
    TTransform::OpTFR1.reset();
    TTransform::OpTFR2.reset();
    TTransform::Per = 0.0f;
}

int TTransform::Free() { return SetField(tfr, TTFRArray()); }

std::shared_ptr<TTransform> TTransform::Copy() const {
    return NewWith<TTransform>(&TTransform::tfr, CopyEach(tfr, true));
}

std::shared_ptr<TTFR> TTransform::GetTfr(float per) {
    return MadeBy<TTFR>([&](TTFR& out) { PutTfr(out, per); });
}

int TTransform::PutTfr(TTFR& target, float per) {
    // A one-stop curve is constant, so the search is skipped and the scratch segment keeps its
    // earlier content.
    if (tfr.size() == 1 && tfr[0]) {
        target.SetDataFromOtherTFR(*tfr[0]);
        return 0;
    }
    FindTwo(per);
    if (!OpTFR1 || !OpTFR2) {  // no stops: the identity transform
        target.sx = 1.0f;
        target.sy = 1.0f;
        target.Rotation = 0.0f;
        return 0;
    }
    // With stops at 0.2 (sx 1, kind 0) and 0.6 (sx 3), per 0.3 gives Per 0.25 and sx 1.5.
    LerpTFR(target, *OpTFR1, *OpTFR2, Per);
    return 0;
}

int TTransform::PutToVar(float& sx, float& sy, float& rotation, float per) {
    if (!CounterTFR) CounterTFR = std::make_shared<TTFR>();
    // Each path through PutTfr writes sx, sy and Rotation, so no value of an earlier curve shows
    // through the shared stop.
    PutTfr(*CounterTFR, per);
    sx = CounterTFR->sx;
    sy = CounterTFR->sy;
    rotation = CounterTFR->Rotation;
    return 0;
}

int TTransform::PutSolidToVar(float& sx, float& sy, float& rotation, float per) {
    FindTwo(per);
    if (!OpTFR1) {
        sx = 1.0f;
        sy = 1.0f;
        rotation = 0.0f;
        return 0;
    }
    // Only the left stop counts: with stops at 0, 0.5 and 1, per 0.7 gives the values of the stop
    // at 0.5.
    sx = OpTFR1->sx;
    sy = OpTFR1->sy;
    rotation = OpTFR1->Rotation;
    return 0;
}

int TTransform::FindTwo(float per) {
    FindTwoInto(tfr, per, &TTFR::Position, OpTFR1, OpTFR2, Per);
    return 0;
}

// Positions 0.25 and 0.5 give 250, which puts a first; 0.25 and 0.2505 give 0, so that pair keeps
// its order.
int32_t TTransform::TFRSortFunction(const TTFR& a, const TTFR& b) { return PositionOrder(a.Position, b.Position); }

int TTransform::Sort() {
    static const TTFR origin;  // a missing stop sorts as Position 0
    SortStops(tfr, &TFRSortFunction, origin);
    return 0;
}

int TTransform::PutIn(const std::shared_ptr<TTFR>& stop) { return AppendStop(tfr, stop) ? Sort() : 0; }

int TTransform::AddTFR(const std::shared_ptr<TTFR>& stop) { return PutIn(stop); }

std::shared_ptr<TTFR> TTransform::SplitIn(float per) {
    auto stop = GetTfr(per);
    // GetTfr leaves Position at 0, or at the only stop's place on a one-stop curve, so it must be
    // set before PutIn sorts by it.
    stop->Position = per;
    PutIn(stop);
    return stop;
}

int TTransform::RemoveTFR(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= tfr.size()) return 0;
    tfr.erase(tfr.begin() + index);
    // Erasing keeps a sorted curve sorted, but one loaded from text may still be in text order and
    // is put in order here.
    return Sort();
}

std::string TTransform::ToString() const { return JoinTexts(tfr, "#"); }

int TTransform::FromString(const std::string& text) {
    tfr = LoadEach(text, "#", LoadTFRFromString);
    return 0;
}

float TTransform::CountTrackX(int32_t x, float per, float w) { return static_cast<float>(x) + per * w; }

// Screen y grows downward, so the value is subtracted: y 10, h 80 and value 1 give 10 + 40 - 20 =
// 30, above the middle line at 50.
float TTransform::CountTrackY(int32_t y, float value, float h) {
    return static_cast<float>(y) + h * 0.5f - CountValue(value, h);
}

// One unit is a quarter of the height: with h 80, value 1 gives 20, while value 3 gives 60 and is
// cut to 40.
float TTransform::CountValue(float value, float h) {
    float v = value * h / 4.0f;
    const float half = h / 2.0f;
    if (v > half) v = half;
    if (v < -half) v = -half;
    return v;
}

int TTransform::_Plot(float x, float y, float w, float h, bool solid) {
    SetColor(100, 100, 100);
    DrawRect(x, y + h * 0.5f, w, 1.0f);  // the zero line
    const auto ix = TruncToInt(x);
    const auto iy = TruncToInt(y);
    // Serves only as the mark that a stop has been seen; null slots do not touch it, so a line
    // joins the stops on both sides of a gap.
    const std::shared_ptr<TTFR>* prev = nullptr;
    float prevX = 0, prevSx = 0, prevSy = 0;
    for (const auto& stop : tfr) {
        if (!stop) continue;
        const float px = CountTrackX(ix, stop->Position, w);
        const float sxY = CountTrackY(iy, stop->sx, h);
        const float syY = CountTrackY(iy, stop->sy, h);
        if (prev) {
            SetColor(255, 0, 0);
            DrawLine(prevX, solid ? sxY : prevSx, px, sxY, true);
            SetColor(0, 255, 0);
            DrawLine(prevX, solid ? syY : prevSy, px, syY, true);
        }
        prev = &stop;
        prevX = px;
        prevSx = sxY;
        prevSy = syY;
    }
    return 0;
}

int TTransform::DrawSolid(float x, float y, float w, float h) { return _Plot(x, y, w, h, true); }

int TTransform::Draw(float x, float y, float w, float h) { return _Plot(x, y, w, h, false); }

TTransformPtr CreateTransform(TTFRArray stops) {
    auto curve = std::make_shared<TTransform>();
    // Has to run before the array is moved into the curve, since stops may be empty afterwards.
    SecondStopToEnd(stops, &TTFR::Position);
    curve->tfr = std::move(stops);
    return curve;
}

TTransformPtr CreateDefaultTransform() {
    return CreateTransform({CreateTFR(1.0f, 1.0f, 0.0f, 0.0f), CreateTFR(1.0f, 1.0f, 0.0f, 1.0f)});
}

std::string SaveTransformeToString(const TTransformPtr& curve) { return curve ? curve->ToString() : ""; }

// In "1,1,0#2,2,0" neither stop names a position, so both read as 0 and CreateTransform moves the
// second to 1.
TTransformPtr LoadTransformFromString(const std::string& text) {
    return CreateTransform(LoadEach(text, "#", LoadTFRFromString));
}
