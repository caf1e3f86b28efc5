// What the keyframe curve tests (gradients, transforms, tracks) share.
#pragma once
#include <memory>
#include <vector>

namespace curvetest {

// The positions of a curve's stops in list order (a missing stop is not expected here).
template <class Stop>
std::vector<float> StopPositions(const std::vector<std::shared_ptr<Stop>>& stops, float Stop::*at) {
    std::vector<float> out;
    out.reserve(stops.size());
    for (const auto& s : stops) out.push_back((*s).*at);
    return out;
}

}  // namespace curvetest
