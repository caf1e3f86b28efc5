// Particle transformers: their text forms, what each kind does to a particle, and the random
// numbers it draws.
#include "engine/particles/Transformer.h"

#include <gtest/gtest.h>

#include <string>

#include "EmitterTestSupport.h"
#include "engine/particles/Particles.h"

namespace {

using TransformerTest = emittertest::OneParticleFixture;

// Stops are separated by '#', and each begins with x scale, y scale, rotation and the point in the
// life from 0 to 1. This curve therefore grows from 0.5 by 1 unturned to 1.5 by 1.5 at 360
// degrees. The texts are compared as strings, so the nine-digit spelling of the numbers matters.
const std::string kCurve =
    "0.500000000,1.00000000,0.00000000,0.00000000,0#1.50000000,1.50000000,360.000000,1.00000000,0";

TEST_F(TransformerTest, TextFormsReadBackAsTheSameKind) {
    auto array = std::make_shared<TTransformerTransformArray>();
    // The array starts with two curves. With one left, its text is a single curve and can be
    // written out in full below.
    array->DeleteTransform(1);
    struct Case {
        TTransformerPtr source;
        std::string text;  // empty: not checked
    } cases[] = {
        {std::make_shared<TTransformer>(), "TRANSFORMER)1.00000000,1.00000000,0.00000000,0.00000000,0"},
        {std::make_shared<TTransformerTransform>(), "TRANSFORM)" + kCurve},
        {std::make_shared<TTransformerRandomTFR>(), "RANDOM_TFR)" + kCurve},
        {array,
         "TRANSFORM_ARRAY)0.00000000,0.00000000,0.00000000,0.00000000,0#1.00000000,1.00000000,360.000000,1.00000000,0"},
        {std::make_shared<TTransformerBetweenTransforms>(), ""},
    };
    for (const Case& c : cases) {
        // The between kind is held only to this round trip: same class, same text after reading
        // back.
        const std::string text = emittertest::ExpectReadsBack(c.source, LoadTransformerFromString);
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
    }
    EXPECT_EQ(array->ToString().find('&'), std::string::npos) << "one curve, no separator";
}

// The keyword is what stands before ')'. Its case is ignored, but a blank in front of it counts as
// part of it.
TEST_F(TransformerTest, KeywordsIgnoreCaseButNotBlanks) {
    auto t = LoadTransformerFromString("transformer)2,3,45,0,0");
    ASSERT_NE(std::dynamic_pointer_cast<TTransformer>(t), nullptr);
    // The loader returns a pointer to the base class, which the other kinds derive from, so the
    // cast above would accept those too. Only typeid pins the exact class.
    EXPECT_EQ(typeid(*t), typeid(TTransformer));
    EXPECT_EQ(t->tfr->sy, 3.0f);
    EXPECT_EQ(typeid(*LoadTransformerFromString("Transform_Between)")), typeid(TTransformerBetweenTransforms));

    // The error line repeats the keyword as it was read, so its leading blank gives two spaces
    // after the colon.
    emittertest::ExpectUnknownKeyword(LoadTransformerFromString, " TRANSFORM)" + kCurve,
                                      "ERROR ( File: Transformer  Code: LoadTransformerFromString ) "
                                      "Unknown Transformer type:  TRANSFORM.");
}

// Empty text is not an unknown keyword: it gives a default curve kind, neither null nor an error
// line.
TEST_F(TransformerTest, EmptyTextGivesTheGrowingTurningCurve) {
    auto t = std::dynamic_pointer_cast<TTransformerTransform>(LoadTransformerFromString(""));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(typeid(*t), typeid(TTransformerTransform));
    EXPECT_EQ(t->ToString(), "TRANSFORM)" + kCurve);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TransformerTest, EachKindShapesTheParticle) {
    auto fixed = LoadTransformerFromString("TRANSFORMER)2,0.5,30,0,0");
    fixed->TransformParticle(&particle);
    EXPECT_EQ(particle.ScaleX, 2.0f);
    EXPECT_EQ(particle.ScaleY, 0.5f);
    EXPECT_EQ(particle.Rotation, 30.0f);
    EXPECT_EQ(particle.Transform, nullptr);

    // Without this the scale of 2 set by the fixed kind would still be there, and the check for an
    // untouched ScaleX would fail.
    particle.Reset();
    auto curve = std::make_shared<TTransformerTransform>();
    curve->TransformParticle(&particle);
    EXPECT_EQ(particle.Transform, curve->transform) << "the curve itself, shared";
    EXPECT_EQ(particle.ScaleX, 1.0f) << "values wait for the particle's first update";

    // The stop that holds any t below 1 is the first one.
    particle.Reset();
    const int32_t before = RndSeed();
    TTransformerRandomTFR random;
    random.TransformParticle(&particle);
    EXPECT_NE(RndSeed(), before);
    // These are the first stop's own values, not a blend: halfway between the stops would be 1 by
    // 1.25 at 180 degrees.
    EXPECT_EQ(particle.ScaleX, 0.5f);
    EXPECT_EQ(particle.ScaleY, 1.0f);
    EXPECT_EQ(particle.Rotation, 0.0f);
    EXPECT_EQ(particle.Transform, nullptr);
}

TEST_F(TransformerTest, ArrayKindsPickOneCurveWithOneDraw) {
    for (TTransformerPtr t : {TTransformerPtr(std::make_shared<TTransformerTransformArray>()),
                              TTransformerPtr(std::make_shared<TTransformerBetweenTransforms>())}) {
        auto* array = dynamic_cast<TTransformerTransformArray*>(t.get());
        SeedRnd(99);
        // The draw is made here first to learn the expected index and the seed it leaves. After
        // seeding with 99 again, the transformer must pick that index and end on the same seed,
        // which shows it draws exactly once.
        const int expected = Rand(0, 1);
        const int32_t after = RndSeed();
        SeedRnd(99);
        particle.Reset();
        t->TransformParticle(&particle);
        EXPECT_EQ(particle.Transform, array->Transforms[static_cast<size_t>(expected)]);
        EXPECT_EQ(RndSeed(), after);
    }
}

TEST_F(TransformerTest, EmptyArrayLeavesTheParticleAloneAndReadsBack) {
    // The last text has no ')' at all and still reads as an empty array.
    for (const std::string text : {"TRANSFORM_ARRAY)", "TRANSFORM_BETWEEN)", "TRANSFORM_ARRAY"}) {
        auto t = std::dynamic_pointer_cast<TTransformerTransformArray>(LoadTransformerFromString(text));
        ASSERT_NE(t, nullptr) << text;
        EXPECT_TRUE(t->Transforms.empty()) << text;
        const int32_t before = RndSeed();
        particle.Reset();
        t->TransformParticle(&particle);
        EXPECT_EQ(particle.Transform, nullptr);
        EXPECT_EQ(particle.ScaleX, 1.0f);
        EXPECT_EQ(RndSeed(), before) << "no draw without curves";
        auto back = std::dynamic_pointer_cast<TTransformerTransformArray>(LoadTransformerFromString(t->ToString()));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->Transforms.empty());
    }
    // Deleting every curve comes to the same.
    TTransformerTransformArray array;
    // Index 5 is outside the two default curves and is ignored. Deleting index 0 twice empties the
    // list, because the second curve moves down to 0 after the first deletion.
    array.DeleteTransform(5);
    EXPECT_EQ(array.Transforms.size(), 2u);
    array.DeleteTransform(0);
    array.DeleteTransform(0);
    EXPECT_EQ(array.ToString(), "TRANSFORM_ARRAY)");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TransformerTest, CopiesAreDeepAndTheBetweenKindCopiesAsAnArray) {
    TTransformerBetweenTransforms between;
    between.AddTransform(nullptr);  // an absent curve takes no slot
    EXPECT_EQ(between.Transforms.size(), 2u);
    emittertest::ExpectCopiedAsArray(between, &TTransformerTransformArray::Transforms, "TRANSFORM_ARRAY)");

    TTransformer fixed;
    fixed.tfr->sx = 4;
    auto fixedCopy = fixed.Copy();
    // The original changes after the copy was taken. The copy keeping 4 shows that the two do not
    // share one tfr.
    fixed.tfr->sx = 5;
    EXPECT_EQ(fixedCopy->tfr->sx, 4.0f);
}

}  // namespace
