// The rectangle of a TDim as one value, for the tests that check where a rectangle ends up.
#pragma once
#include <array>

#include "engine/data/ValueTypes.h"

namespace dimtest {

// x, y, w, h.
using Xywh = std::array<float, 4>;

inline Xywh XywhOf(const TDim& d) { return {d.x, d.y, d.w, d.h}; }

}  // namespace dimtest
