// What the keyframe curve tests (gradients, transforms, tracks) share.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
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

// A curve's Copy is deep and Free empties only the curve freed: the copy reads as the same text,
// a change to one of its stops (stop i's field set to changed) leaves the original's alone, and
// the copy keeps all its stops once the original is freed. Returns the copy.
template <class Curve, class Stop, class V>
auto ExpectDeepCopyAndFree(Curve& curve, std::vector<std::shared_ptr<Stop>> Curve::*stops, size_t i, V Stop::*field,
                           V changed) {
    const auto copy = curve.Copy();
    EXPECT_EQ(copy->ToString(), curve.ToString());
    const V before = (*(curve.*stops)[i]).*field;
    (*((*copy).*stops)[i]).*field = changed;
    EXPECT_EQ((*(curve.*stops)[i]).*field, before) << "the copy has stops of its own";
    const size_t count = (curve.*stops).size();
    curve.Free();
    EXPECT_TRUE((curve.*stops).empty());
    EXPECT_EQ(((*copy).*stops).size(), count);
    return copy;
}

}  // namespace curvetest
