// Particle colorizers: their text forms, what each kind does to a particle, and the random
// numbers it draws.
#include "engine/particles/Colorizer.h"

#include <gtest/gtest.h>

#include <string>

#include "EmitterTestSupport.h"
#include "engine/particles/Particles.h"
#include "engine/data/GradientLibrary.h"

namespace {

using ColorizerTest = emittertest::OneParticleFixture;

// Builds colorizers directly or from text, applies them to the fixture's one particle and reads
// back its colour, Alpha and Gradient. Some kinds write a colour at once, while others hand the
// particle a gradient and leave its colour for later. To predict a random result, a test seeds the
// generator, makes the same draws by hand, seeds it again with the same number and lets the
// colorizer draw. The particle is shared by the steps of a test, so Reset separates one case from
// the next.
const std::string kRed = "255,0,0,1.00000000,1.00000000";

TEST_F(ColorizerTest, TextFormsReadBackAsTheSameKind) {
    auto one = std::make_shared<TColorizerGradientArray>();
    // A default array holds two gradients; with slot 0 gone one is left, so its text below is the
    // keyword and a single gradient.
    one->DeleteGradient(0);
    const TColorizerPtr kinds[] = {std::make_shared<TColorizer>(),
                                   std::make_shared<TColorizerFromGradient>(),
                                   std::make_shared<TColorizerRandomColor>(),
                                   std::make_shared<TColorizerGradient>(),
                                   std::make_shared<TColorizerGradientArray>(),
                                   std::make_shared<TColorizerGradientBetween>(),
                                   one};
    for (const TColorizerPtr& c : kinds) emittertest::ExpectReadsBack(c, LoadColorizerFromString);
    EXPECT_EQ(TColorizer().ToString(), "COLORIZER)255,255,255,1.00000000,1.00000000");
    EXPECT_EQ(one->ToString(), "GRADIENT_ARRAY)" + CreateRedBlueGradient()->ToString());
}

TEST_F(ColorizerTest, KeywordsAreWholeWordsIgnoringCaseButNotBlanks) {
    const std::string g = CreateRedBlueGradient()->ToString();
    EXPECT_EQ(typeid(*LoadColorizerFromString("gradient)" + g)), typeid(TColorizerGradient));
    EXPECT_EQ(typeid(*LoadColorizerFromString("Gradient_Array)" + g)), typeid(TColorizerGradientArray));
    auto c = LoadColorizerFromString("colorizer)10,20,30,0.5,1");
    EXPECT_EQ(typeid(*c), typeid(TColorizer));
    EXPECT_EQ(c->rgb->g, 20);
    EXPECT_TRUE(Errors().empty());

    // The blank counts as part of the keyword, so the message shows two blanks before GRADIENT:
    // one of its own and one from the text.
    emittertest::ExpectUnknownKeyword(LoadColorizerFromString, " GRADIENT)" + g,
                                      "ERROR ( File: Colorizer  Code: LoadColorizerFromString ) "
                                      "Unknown Colorizer type:  GRADIENT.");
}

TEST_F(ColorizerTest, EmptyTextGivesARedColourOfItsOwn) {
    TColorizerPtr c = LoadColorizerFromString("");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(typeid(*c), typeid(TColorizer));
    EXPECT_EQ(c->ToString(), "COLORIZER)" + kRed);
    EXPECT_NE(c->rgb, RedRGB) << "never the shared named colour";
    // Writing through the returned colour would also change RedRGB if both were one object. The
    // particle then shows 200 because the colorizer reads rgb at the moment it colours.
    c->rgb->g = 200;
    EXPECT_EQ(RedRGB->g, 0);
    c->ColorizeParticle(&particle);
    EXPECT_EQ(particle.r, 255);
    EXPECT_EQ(particle.g, 200);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ColorizerTest, EachKindColoursTheParticle) {
    LoadColorizerFromString("COLORIZER)10,20,30,0.5,1")->ColorizeParticle(&particle);
    EXPECT_EQ(particle.r, 10);
    EXPECT_EQ(particle.b, 30);
    EXPECT_EQ(particle.Alpha, 0.5f);
    EXPECT_EQ(particle.Gradient, nullptr);

    // A constant colour on the way from opaque white to transparent black, at one random t.
    particle.Reset();
    // Both runs start from seed 5, and the hand draw keeps the bounds in the order 1.0, 0.0 and
    // narrows to float, or the truncated red could differ. With t = 0.25, red is 255 - 63.75 =
    // 191.25, stored as 191, and Alpha is 0.75.
    SeedRnd(5);
    const float t = static_cast<float>(Rnd(1.0, 0.0));
    SeedRnd(5);
    TColorizerFromGradient from;
    from.ColorizeParticle(&particle);
    EXPECT_EQ(particle.r, static_cast<int>(255.0 - 255.0 * static_cast<double>(t)));
    EXPECT_FLOAT_EQ(particle.Alpha, 1.0f - t);
    EXPECT_EQ(particle.Gradient, nullptr);

    // The random colour's default stops hold white for every t below 1.
    for (int i = 0; i < 20; ++i) {
        particle.Reset();
        TColorizerRandomColor().ColorizeParticle(&particle);
        EXPECT_EQ(particle.r, 255);
        EXPECT_EQ(particle.Alpha, 1.0f);
    }

    particle.Reset();
    TColorizerGradient shared;
    shared.ColorizeParticle(&particle);
    // The pointers are equal: the particle shares the colorizer's gradient instead of getting a
    // copy, so a change to its stops reaches that particle too.
    EXPECT_EQ(particle.Gradient, shared.Gradient);
    EXPECT_EQ(particle.r, 255) << "the colour waits for the particle's first update";
}

TEST_F(ColorizerTest, ArrayPicksOneGradientAndBetweenMixesTheFirstTwo) {
    TColorizerGradientArray array;
    SeedRnd(42);
    const int pick = Rand(0, 1);
    SeedRnd(42);
    array.ColorizeParticle(&particle);
    EXPECT_EQ(particle.Gradient, array.Gradient[static_cast<size_t>(pick)]);

    // A third gradient is never used: every mixed stop lies between the first two.
    TColorizerGradientBetween between;
    // Both stops of each gradient are alike, so r and g tell the sources apart: 0 and 100 mix to
    // at most 100 with g at 0, while a share of the third gradient's 255 would raise g.
    between.Gradient = {LoadGradientFromString("0,0,0,1,0#0,0,0,1,1"),
                        LoadGradientFromString("100,0,0,1,0#100,0,0,1,1"),
                        LoadGradientFromString("255,255,255,1,0#255,255,255,1,1")};
    for (int i = 0; i < 10; ++i) {
        particle.Reset();
        between.ColorizeParticle(&particle);
        ASSERT_NE(particle.Gradient, nullptr);
        EXPECT_NE(particle.Gradient, between.Gradient[0]) << "a gradient of its own";
        for (const auto& stop : particle.Gradient->rgb) {
            EXPECT_LE(stop->r, 100);
            EXPECT_EQ(stop->g, 0);
        }
    }
}

TEST_F(ColorizerTest, ShortArraysReadNoMissingSlot) {
    auto single = LoadGradientFromString("1,2,3,1,0#4,5,6,1,1");
    struct Case {
        TColorizerPtr colorizer;
        TGradientPtr expected;  // the particle's gradient afterwards
    } cases[] = {
        {CreateColorizerGradientArray({}), nullptr},
        {CreateColorizerGradientBetween({}), nullptr},
        {CreateColorizerGradientBetween({single}), single},
        {CreateColorizerGradientBetween({nullptr, single}), single},
        {LoadColorizerFromString("GRADIENT_BETWEEN)"), nullptr},
    };
    for (const Case& c : cases) {
        particle.Reset();
        const int32_t before = RndSeed();
        c.colorizer->ColorizeParticle(&particle);
        // With nothing to mix, a lone gradient is handed over itself, not as a mixed copy, and an
        // empty slot before it is skipped. The seed must stay put as well, so short arrays don't
        // shift the random numbers of later draws.
        EXPECT_EQ(particle.Gradient, c.expected) << c.colorizer->ToString();
        EXPECT_EQ(particle.r, 255);
        EXPECT_EQ(RndSeed(), before) << c.colorizer->ToString();
        auto back = LoadColorizerFromString(c.colorizer->ToString());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ToString(), c.colorizer->ToString());
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ColorizerTest, CopiesAreDeepAndTheBetweenKindCopiesAsAnArray) {
    TColorizerGradientBetween between;
    between.DeleteGradient(7);
    EXPECT_EQ(between.Gradient.size(), 2u);
    // A copy of this kind behaves differently from its source: an array picks one gradient by a
    // draw, where the Between kind mixes two.
    emittertest::ExpectCopiedAsArray(between, &TColorizerGradientArray::Gradient, "GRADIENT_ARRAY)");

    TColorizer plain;
    auto plainCopy = plain.Copy();
    EXPECT_NE(plainCopy->rgb, plain.rgb);
    EXPECT_EQ(plainCopy->ToString(), plain.ToString());
}

}  // namespace
