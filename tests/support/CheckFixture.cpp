// A test program for the CI scripts' own tests (tools/tests/), built with the suites' own main
// (support/TestMain.cpp) and never registered with ctest here: a test that passes, one that skips
// itself, one disabled (the three ways a run may hold less than it says) and one that starts a
// thread (which the thread sanitizer's job must run).
#include <gtest/gtest.h>

#include <thread>

TEST(Fixture, Passes) { SUCCEED(); }

TEST(Fixture, SkipsItself) { GTEST_SKIP() << "skipped on purpose"; }

TEST(Fixture, DISABLED_IsDisabled) { FAIL() << "a disabled test never runs"; }

TEST(Fixture, StartsAThread) {
    bool ran = false;
    std::thread([&ran] { ran = true; }).join();
    EXPECT_TRUE(ran);
}
