/*
 * Checks the blending functions for colours, rectangles, transforms and gradients against values
 * worked out by hand or by the scalar curves. Most blends come in two forms: one writes into an
 * existing target, the other builds a new object. The tests for the first form load the target
 * with marker values beforehand, so that a field written by mistake shows up. The tests for the
 * second form check that fields outside the blend hold their defaults and are not taken from
 * either end.
 */
#include "engine/data/Interpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/data/DimTestSupport.h"
#include "engine/data/Gradient.h"

using dimtest::Xywh;
using dimtest::XywhOf;

namespace {
// Position defaults to 1, the same value a newly created blend carries, so a test that cares about
// it passes another one.
TRGB Rgb(int r, int g, int b, float a, float position = 1.0f) {
    TRGB c;
    c.SetData(r, g, b, a, position);
    return c;
}
}  // namespace

TEST(Interpolation, LerpRGBTruncatesAndExtrapolates) {
    struct Case {
        TRGB a, b;
        float t;
        int r, g, bl;
        float alpha;
    };
    // Each channel is a + (b - a) * t, cut toward zero. With t = 2 the first channel of the third
    // row is 0 + 200 * 2 = 400. In the row from -2000000000 to 2000000000 the difference of
    // 4000000000 does not fit an int, yet the middle must come out as 0; the last row would reach
    // 4000000000 and is held at the int limits.
    const Case cases[] = {
        {Rgb(0, 0, 0, 0), Rgb(255, 100, 10, 1), 0.5f, 127, 50, 5, 0.5f},
        {Rgb(255, 255, 255, 1), Rgb(0, 0, 0, 0), 0.5f, 127, 127, 127, 0.5f},  // 127.5 truncated
        {Rgb(0, 10, 200, 0), Rgb(200, 0, 0, 1), 2.0f, 400, -10, -200, 2.0f},  // nothing clamped
        {Rgb(10, 20, 30, 0.25f), Rgb(90, 80, 70, 0.75f), 0.0f, 10, 20, 30, 0.25f},
        {Rgb(10, 20, 30, 0.25f), Rgb(90, 80, 70, 0.75f), 1.0f, 90, 80, 70, 0.75f},
        {Rgb(0, 0, 0, 1), Rgb(3, 3, 3, 1), -0.5f, -1, -1, -1, 1.0f},  // toward zero, not down
        // Channels read from a file can lie at the ends of the int range: no overflow.
        {Rgb(-2000000000, 2000000000, 0, 1), Rgb(2000000000, -2000000000, 0, 1), 0.5f, 0, 0, 0, 1.0f},
        {Rgb(0, 0, 0, 1), Rgb(2000000000, -2000000000, 0, 1), 2.0f, 2147483647, -2147483647 - 1, 0, 1.0f},
    };
    for (const auto& c : cases) {
        TRGB out = Rgb(1, 1, 1, 1, 0.3f);
        LerpRGB(out, c.a, c.b, c.t);
        EXPECT_EQ(out.r, c.r) << c.t;
        EXPECT_EQ(out.g, c.g) << c.t;
        EXPECT_EQ(out.b, c.bl) << c.t;
        EXPECT_FLOAT_EQ(out.a, c.alpha) << c.t;
        EXPECT_EQ(out.position, 0.3f);  // untouched
    }
    const auto made = CreateLerpRGB(Rgb(0, 0, 0, 0, 0.2f), Rgb(100, 100, 100, 1, 0.4f), 0.5f);
    EXPECT_EQ(made->r, 50);
    // The ends lie at 0.2 and 0.4, but the new colour has the default position and not a blended
    // 0.3.
    EXPECT_EQ(made->position, 1.0f);
}

TEST(Interpolation, ScalarBeziers) {
    EXPECT_EQ(Lerp(2, 6, 0.25f), 3.0f);
    EXPECT_EQ(Lerp(2, 6, 1.5f), 8.0f);
    // The arguments are start, end, control point, t, so the end comes before the control: 0.25 *
    // 0 + 0.5 * 10 + 0.25 * 10 = 7.5.
    EXPECT_EQ(QuadBezier(0, 10, 10, 0.5f), 7.5f);
    EXPECT_EQ(QuadBezier(3, 10, -4, 0), 3.0f);
    EXPECT_EQ(QuadBezier(3, 10, -4, 1), 10.0f);
    EXPECT_EQ(CubicBezier(0, 1, 0, 1, 0.5f), 0.5f);
    EXPECT_EQ(CubicBezier(5, 9, 100, -100, 0), 5.0f);
    EXPECT_EQ(CubicBezier(5, 9, 100, -100, 1), 9.0f);
    EXPECT_FLOAT_EQ(CubicBezier(0, 0, 8, 8, 0.5f), 6.0f);  // 3*8*(1/8) + 3*8*(1/8)
}

TEST(Interpolation, DimBlendsTouchOnlyTheirFields) {
    const auto a = CreateDim(0, 0, 10, 20, 0.0f);
    const auto b = CreateDim(10, 40, 30, 60, 1.0f);
    TDim out;
    out.position = 0.7f;
    out.isBezier = 2;
    out.x1 = 9;
    LerpDim(out, *a, *b, 0.5f);
    EXPECT_EQ(XywhOf(out), (Xywh{5, 20, 20, 40}));
    // What the blend does not write is left as it was.
    EXPECT_EQ(out.position, 0.7f);
    EXPECT_EQ(out.isBezier, 2);
    EXPECT_EQ(out.x1, 9);

    QuadBezierDimXY(out, *a, *b, 10, 0, 0.5f);
    EXPECT_EQ(out.x, QuadBezier(0, 10, 10, 0.5f));
    EXPECT_EQ(out.y, QuadBezier(0, 40, 0, 0.5f));
    EXPECT_EQ(out.w, 20);  // left as it was

    const auto c1 = CreateDim(0, 40, 0, 0), c2 = CreateDim(10, 0, 0, 0);
    // At t = 0.25 the two control points weigh differently, so swapping them would show: y is 17.5
    // here but would be 6.25 the other way round.
    CubicBezierDim(out, *a, *b, *c1, *c2, 0.25f);
    EXPECT_EQ(out.x, CubicBezier(0, 10, 0, 10, 0.25f));
    EXPECT_EQ(out.y, CubicBezier(0, 40, 40, 0, 0.25f));

    const auto q = CreateQuadBezierDim(*a, *b, *c1, 0.5f);
    // The curves write x and y only, so a new rectangle keeps zero size whatever size its ends
    // have.
    EXPECT_EQ(q->w, 0);
    EXPECT_EQ(q->h, 0);
    EXPECT_EQ(q->x, QuadBezier(0, 10, 0, 0.5f));
    const auto cb = CreateCubicBezierDim(*a, *b, *c1, *c2, 1.0f);
    EXPECT_EQ(cb->x, 10);
    EXPECT_EQ(cb->y, 40);
    const auto l = CreateLerpDim(*a, *b, 2.0f);
    EXPECT_EQ(l->x, 20);
    EXPECT_EQ(l->position, 0);
}

TEST(Interpolation, LerpTFRFollowsTheStartKeyframesSquash) {
    const auto from = CreateTFR(1, 2, 0, 0), to = CreateTFR(3, 6, 360, 1);
    TTFR out;
    out.Position = 0.4f;
    out.isSplaszczenie = 5;
    LerpTFR(out, *from, *to, 0.25f);
    // A quarter of the way gives 360 * 0.25 = 90, 1 + 2 * 0.25 = 1.5 and 2 + 4 * 0.25 = 3.
    EXPECT_EQ((std::array<float, 3>{out.Rotation, out.sx, out.sy}), (std::array<float, 3>{90, 1.5f, 3.0f}));
    // What the blend does not write is left as it was.
    EXPECT_EQ(out.Position, 0.4f);
    EXPECT_EQ(out.isSplaszczenie, 5);

    // Rotation is a plain number: 350 -> 10 passes through 180.
    LerpTFR(out, *CreateTFR(1, 1, 350, 0), *CreateTFR(1, 1, 10, 1), 0.5f);
    EXPECT_EQ(out.Rotation, 180);

    // The start keyframe's kind shapes t; the end keyframe's kind does not matter.
    auto eased = CreateTFR(0, 0, 0, 0);
    eased->isSplaszczenie = 1;
    auto end = CreateTFR(1, 1, 100, 1);
    end->isSplaszczenie = 4;
    const auto made = CreateLerpTFR(*eased, *end, 0.5f);
    // Kind 1 turns t = 0.5 into about 0.7071, so the rotation is 70.71 where a plain blend would
    // give 50.
    EXPECT_FLOAT_EQ(made->Rotation, 100 * 0.70710677f);
    EXPECT_EQ(made->Position, 0);
    EXPECT_EQ(made->isSplaszczenie, 0);
}

TEST(Interpolation, GradientColourIntoAnExistingOrANewColour) {
    auto gradient = std::make_shared<TGradient>();
    // Stops are separated by # and list the three channels, alpha and position: opaque white at 0,
    // fully clear black at 1.
    gradient->FromString("255,255,255,1.00000000,0.00000000#0,0,0,0.00000000,1.00000000");
    TRGB out = Rgb(1, 2, 3, 1, 0.3f);
    GradientPutRGB(out, gradient, 0.5f);
    EXPECT_EQ((std::vector<int>{out.r, out.g, out.b}), (std::vector<int>{127, 127, 127}));
    EXPECT_FLOAT_EQ(out.a, 0.5f);
    EXPECT_FLOAT_EQ(out.position, 0.3f);  // the target's own position stays

    auto made = CreateGradientRGB(gradient, 0.25f);
    // 255 * 0.75 = 191.25, truncated to 191 as in the plain colour blend.
    EXPECT_EQ((std::vector<int>{made->r, made->g, made->b}), (std::vector<int>{191, 191, 191}));
    EXPECT_FLOAT_EQ(made->a, 0.75f);
    EXPECT_FLOAT_EQ(made->position, 1.0f);

    // No gradient: the colour is left as it was.
    GradientPutRGB(out, nullptr, 0.5f);
    EXPECT_EQ(out.r, 127);
    // Without a gradient the caller still gets a colour object, opaque by default, and not null.
    EXPECT_EQ(CreateGradientRGB(nullptr, 0.5f)->a, 1.0f);
}
