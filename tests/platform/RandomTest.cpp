#include "platform/Random.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <utility>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRnd(); }
    void TearDown() override { ResetRnd(); }
};

// A draw between a and b (given in either order) and the least and greatest value it may give.
template <typename T>
struct DrawRange {
    T a, b, lo, hi;
};

// 2000 draws, each from lo to hi: hi itself only where `hiDrawn` (or the range is one value).
// Stops at the first draw outside. Gives whether lo and whether hi were drawn.
template <typename T, typename Draw>
std::pair<bool, bool> DrawsInside(Draw draw, T lo, T hi, bool hiDrawn) {
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const T v = draw();
        const bool inside = v >= lo && (hiDrawn || lo == hi ? v <= hi : v < hi);
        if (!inside) {
            ADD_FAILURE() << "draw " << i << " gave " << v << ", outside " << lo << ".." << hi;
            break;
        }
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    return {sawLo, sawHi};
}

// Each case drawn as DrawsInside does, from draw(a, b); whole numbers reach hi, and a range of
// fewer than 100 of them gives both its ends.
template <typename T, size_t N, typename Draw>
void ExpectDrawsInside(const DrawRange<T> (&cases)[N], Draw draw) {
    constexpr bool whole = std::is_integral_v<T>;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        const auto [sawLo, sawHi] = DrawsInside([&] { return draw(c.a, c.b); }, c.lo, c.hi, whole);
        if constexpr (whole) {
            if (static_cast<int64_t>(c.hi) - c.lo < 100) {
                EXPECT_TRUE(sawLo && sawHi);
            }
        }
    }
}

// The standard library's minstd_rand is the same minimal-standard generator, so it serves as
// an independent reference for the sequence of states.
TEST_F(RandomTest, StatesFollowTheMinimalStandardFrom0x1234) {
    EXPECT_EQ(RndSeed(), 0x1234);
    std::minstd_rand reference(0x1234);
    for (int i = 0; i < 1000; ++i) {
        double r = Rnd();
        const uint32_t expected = static_cast<uint32_t>(reference());  // below 2^31
        ASSERT_EQ(static_cast<uint32_t>(RndSeed()), expected) << "step " << i;
        ASSERT_DOUBLE_EQ(r, expected / 2147483647.0);
    }
    // The generator's published check value: state 399268537 after 10000 steps from 1.
    SeedRnd(1);
    for (int i = 0; i < 10000; ++i) Rand(1, 6);
    EXPECT_EQ(RndSeed(), 399268537);
}

TEST_F(RandomTest, SameStartGivesTheSameRun) {
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Rand(1, 100));
    ResetRnd();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Rand(1, 100), first[i]);
}

TEST_F(RandomTest, RandStaysInsideInclusiveBoundsInEitherOrder) {
    const DrawRange<int> cases[] = {
        {1, 6, 1, 6},
        {6, 1, 1, 6},
        {0, -1, -1, 0},
        {5, 5, 5, 5},
        {-3, 3, -3, 3},
        {10, 1, 1, 10},  // Rand(10)
        {0, 1, 0, 1},    // Rand(0)
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
    };
    ExpectDrawsInside(cases, [](int a, int b) { return Rand(a, b); });
    const auto [one, ten] = DrawsInside([] { return Rand(10); }, 1, 10, true);
    EXPECT_TRUE(one && ten);
}

TEST_F(RandomTest, RndStaysInsideHalfOpenRangeInEitherOrder) {
    const DrawRange<double> cases[] = {
        {1.0, 0.0, 0.0, 1.0},
        {0.0, 1.0, 0.0, 1.0},
        {5.0, -5.0, -5.0, 5.0},
        {2.5, 2.5, 2.5, 2.5},
    };
    ExpectDrawsInside(cases, [](double a, double b) { return Rnd(a, b); });
    double r = Rnd();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

TEST_F(RandomTest, SeedsThatWouldStickAtZeroStartFromTheFirstState) {
    for (int32_t seed : {0, INT32_MAX}) {
        SeedRnd(seed);
        EXPECT_EQ(RndSeed(), 0x1234) << seed;
        Rnd();
        EXPECT_NE(RndSeed(), 0);
    }
    SeedRnd(-5);
    EXPECT_EQ(RndSeed(), 2147483647 - 5);
}

}  // namespace
