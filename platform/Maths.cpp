/*
 * Converts between degrees and the radians of the standard trigonometry, and brings wider results
 * into 32-bit range by clamping, without shared state.
 */
#include "platform/Maths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
}  // namespace

double SinDeg(double degrees) { return std::sin(degrees * kDegToRad); }
double CosDeg(double degrees) { return std::cos(degrees * kDegToRad); }
double ATan2Deg(double y, double x) { return std::atan2(y, x) * (180.0 / std::numbers::pi); }

int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Widened before adding, so 2147483647 + 1 is a true 2147483648 here and clamps to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SaturatingSub(int32_t a, int32_t b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(difference, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t TruncToInt(double v) {
    // NaN compares false with both limits below, so without this test it would reach the cast.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
