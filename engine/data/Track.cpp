/*
 * Evaluates a track by finding the two stops around a position and blending between them, and
 * edits, copies, saves and loads such tracks. PutDim does the evaluation: FindTwo leaves the pair
 * and the fraction in the class-wide scratch, and the left stop's isBezier picks the blend. GetDim
 * and SplitIn build on it. FindTwo compares neighbours only, so stops must be in ascending
 * position before a track is evaluated.
 */
#include "engine/data/Track.h"

#include "engine/data/Keyframes.h"
#include "engine/data/Interpolation.h"
#include "engine/basics/Basics.h"
#include "engine/system/Error.h"
#include "engine/data/BlockFile.h"
#include "engine/data/BoxedNumbers.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "engine/system/Setter.h"

// These share ownership: the stops last found stay alive, even after their track is gone, until
// the next FindTwo or ResetTrackScratch.
std::shared_ptr<TDim> TTrack::OpDIM1;
std::shared_ptr<TDim> TTrack::OpDIM2;
float TTrack::Per = 0.0f;

void ResetTrackScratch() {
    TTrack::OpDIM1.reset();
    TTrack::OpDIM2.reset();
    TTrack::Per = 0.0f;
}

int TTrack::Free() { return SetField(dim, TDimArray()); }

// Missing stops are kept as gaps, so an index means the same stop in both tracks.
std::shared_ptr<TTrack> TTrack::Copy() const { return NewWith<TTrack>(&TTrack::dim, CopyEach(dim, true)); }

std::shared_ptr<TDim> TTrack::GetDim(float per) {
    return MadeBy<TDim>([&](TDim& out) { PutDim(out, per); });
}

int TTrack::PutDim(TDim& target, float per) {
    // Returns before FindTwo, so the scratch keeps the values of an earlier evaluation.
    if (dim.size() == 1 && dim[0]) {
        target.SetDataFromOtherDim(*dim[0]);
        return 0;
    }
    target.position = per;
    FindTwo(per);
    if (!OpDIM1 || !OpDIM2) return 0;  // no stops: nothing more to write
    const TDim& a = *OpDIM1;
    const TDim& b = *OpDIM2;
    // With stops at 0.2 and 0.6, a position of 0.3 gives Per 0.25; at 0.6 or beyond, a and b are
    // both the last stop and Per is 1.
    switch (a.isBezier) {
        case 0: LerpDim(target, a, b, Per); break;
        case 1: QuadBezierDimXY(target, a, b, a.x1, a.y1, Per); break;
        case 2: CubicBezierDimXY(target, a, b, a.x1, a.y1, a.x2, a.y2, Per); break;
        default: break;  // an unknown shape moves nothing
    }
    return 0;
}

int TTrack::FindTwo(float per) {
    FindTwoInto(dim, per, &TDim::position, OpDIM1, OpDIM2, Per);
    return 0;
}

// Stops at 0.25 and 0.5 give 250.
int32_t TTrack::TrackSortFunction(const TDim& a, const TDim& b) { return PositionOrder(a.position, b.position); }

int TTrack::Sort() {
    static const TDim origin;  // a missing stop sorts as position 0
    SortStops(dim, &TrackSortFunction, origin);
    return 0;
}

int TTrack::PutIn(const std::shared_ptr<TDim>& stop) { return AppendStop(dim, stop) ? Sort() : 0; }

std::shared_ptr<TDim> TTrack::SplitIn(float per) {
    // Evaluated before insertion, so the new stop takes its values from the unsplit track. The
    // caller gets the same object the track holds; changing its position later calls for Sort.
    auto stop = GetDim(per);
    PutIn(stop);
    return stop;
}

int TTrack::RemoveDim(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= dim.size()) return 0;
    dim.erase(dim.begin() + index);
    return 0;
}

std::string TTrack::ToString() const { return JoinTexts(dim, "|"); }

int TTrack::FromString(const std::string& text) {
    dim = LoadEach(text, "|", LoadDimFromString);
    return 0;
}

TTrackPtr CreateAppTrack(TDimArray stops) {
    auto track = std::make_shared<TTrack>();
    // Two stops both at 0 would leave no segment to find. The change is made in the stop object
    // itself, so other holders see it.
    SecondStopToEnd(stops, &TDim::position);
    track->dim = std::move(stops);
    return track;
}

int SaveAppTrackFile(const TTrackPtr& track, const std::string& path) {
    const std::string text = track ? track->ToString() : "";
    if (!SaveText(text, path)) Error("Cannot write the track file! Url = " + path, Here());
    return 0;
}

TTrackPtr LoadAppTrackFile(const std::string& path) {
    auto track = std::make_shared<TTrack>();
    // Trimmed so that a line end in the file does not become part of the last stop's text.
    if (const auto text = LoadTextOrReport(path, Here())) track->FromString(Trim(*text));
    return track;
}

int SaveAppTracksArray(const std::vector<TTrackPtr>& tracks, const std::string& path) {
    const auto root = CreateBlockFile(path);
    // A missing track still writes an empty entry, which keeps the entries in step with the array.
    for (const auto& track : tracks) AddStringToBlock(root, "Track", track ? track->ToString() : "", 0, 1);
    SaveBlockFile(root);  // reports its own failure
    return 0;
}

std::vector<TTrackPtr> LoadAppTrackArray(const std::string& path) {
    std::vector<TTrackPtr> out;
    const auto root = LoadBlockFile(path);  // a missing file is reported and reads empty
    if (!root) return out;
    for (const auto& node : root->SubFiles) {
        if (!node || node->MyType != BF_ENTRY) continue;
        auto track = std::make_shared<TTrack>();
        track->FromString(node->GetString(0));
        out.push_back(track);
    }
    return out;
}
