// Shared set-up of the particle and emitter tests: over the clock the test drives, the random
// generator at its first state and the collected error lines (support/ClockedTest.h), delta 1
// (60 frames per second), the sine tables and no emitters; and the check of the curve-list kinds'
// copies.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/basics/Basics.h"
#include "engine/particles/Emitter.h"
#include "engine/particles/Particles.h"
#include "support/ClockedTest.h"

namespace emittertest {

using testsupport::ErrorLines;
using testsupport::g_now;

class ParticleFixture : public testsupport::ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        delta = 1.0f;
        InitSinCosTables();
        InitColorConstants();
        ResetEmitters();
    }
    void TearDown() override {
        ClockedTest::TearDown();
        ResetEmitters();
    }
};

// The fixture with one particle of its own, reset to its start, for the colour and transform
// steps.
class OneParticleFixture : public ParticleFixture {
protected:
    TAppParticle particle;
    void SetUp() override {
        ParticleFixture::SetUp();
        particle.Reset();
    }
};

// A between kind's copy: its array kind (the text starting with arrayTag), holding new curves with
// the same texts as the original's, one for one.
template <class Array, class Between, class Curve>
void ExpectCopiedAsArray(const Between& between, std::vector<std::shared_ptr<Curve>> Array::*curves,
                         const std::string& arrayTag) {
    const auto copy = between.Copy();
    EXPECT_EQ(typeid(*copy), typeid(Array));
    EXPECT_EQ(copy->ToString().substr(0, arrayTag.size()), arrayTag);
    const auto* array = dynamic_cast<const Array*>(copy.get());
    ASSERT_NE(array, nullptr);
    const auto& original = between.*curves;
    const auto& copied = (*array).*curves;
    ASSERT_EQ(copied.size(), original.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_NE(copied[i], original[i]) << "curve " << i;
        EXPECT_EQ(copied[i]->ToString(), original[i]->ToString()) << "curve " << i;
    }
}

// A kind read back by load from its own text: a kind of the same class writing the same text.
// Returns the text.
template <class Kind, class Load>
std::string ExpectReadsBack(const std::shared_ptr<Kind>& kind, Load load) {
    const std::string text = kind->ToString();
    const std::shared_ptr<Kind> back = load(text);
    EXPECT_NE(back, nullptr) << text;
    if (!back) return text;
    EXPECT_EQ(typeid(*back), typeid(*kind)) << text;
    EXPECT_EQ(back->ToString(), text);
    return text;
}

// A text whose keyword no kind has: load gives null and the one error line expected.
template <class Load>
void ExpectUnknownKeyword(Load load, const std::string& text, const std::string& errorLine) {
    EXPECT_EQ(load(text), nullptr) << text;
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], errorLine);
}

}  // namespace emittertest
