// A test program for the CI scripts' own tests (tools/tests/), built with the suites' own main
// (support/TestMain.cpp) and never registered with ctest here: a test that passes, one that skips
// itself, one disabled (the three ways a run may hold less than it says) and one that starts a
// thread (which the thread sanitizer's job must run). CHECK_FIXTURE_PLANT plants a fault: a
// program that ends with status 0 before its test does, `midway` (std::exit(0) in the middle of
// the passing test), `quick` (std::_Exit(0) there, as the engine's exit path ends) or `before`
// (before any test runs; its list of tests is as ever); or `fails`, the passing test failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

std::string_view Planted() {
    const char* how = std::getenv("CHECK_FIXTURE_PLANT");
    return how != nullptr ? how : "";
}

class ExitBeforeTheTests : public ::testing::Environment {
public:
    void SetUp() override {
        if (Planted() == "before") std::exit(0);
    }
};

[[maybe_unused]] ::testing::Environment* const gExitBeforeTheTests =
    ::testing::AddGlobalTestEnvironment(new ExitBeforeTheTests);

}  // namespace

TEST(Fixture, Passes) {
    if (Planted() == "midway") std::exit(0);
    if (Planted() == "quick") std::_Exit(0);
    EXPECT_NE(Planted(), "fails") << "failing as planted";
}

TEST(Fixture, SkipsItself) { GTEST_SKIP() << "skipped on purpose"; }

TEST(Fixture, DISABLED_IsDisabled) { FAIL() << "a disabled test never runs"; }

TEST(Fixture, StartsAThread) {
    bool ran = false;
    std::thread([&ran] { ran = true; }).join();
    EXPECT_TRUE(ran);
}
