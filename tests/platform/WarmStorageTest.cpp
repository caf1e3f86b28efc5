// Storage touched ahead for a large texture: touched a budget at a time, and taken whole by the
// block made just after it is freed, so that making the texture faults no page in.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/GLTexture.h"

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

TEST(WarmStorageTest, TheBlockMadeAfterItTakesItsPagesTouchedAlready) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps blocks of its own";
#endif
    // More than the heap keeps of its free top: the block would go back to the system when freed.
    constexpr size_t kBytes = size_t(12) << 20;
    TWarmStorage warm;
    // A deadline already past: some of it is touched at each call, all of it within a few dozen.
    int calls = 1;
    while (!warm.WarmUp(kBytes, SteadyNowMs() - 1.0)) ++calls;
    EXPECT_GT(calls, 4);
    EXPECT_LT(calls, 100);
    EXPECT_EQ(warm.Touched(), kBytes);
    // The renderer's storage asks for a little less than the block (its padding is counted in).
    volatile char* made = nullptr;
    warm.Make([&made] { made = static_cast<volatile char*>(std::malloc(kBytes - 64 * 1024)); });
    EXPECT_FALSE(warm.Holds());
    ASSERT_NE(made, nullptr);
    const long before = MinorFaults();
    for (size_t at = 0; at < kBytes - 64 * 1024; at += 4096) made[at] = 1;
    const long faults = MinorFaults() - before;
    std::free(const_cast<char*>(made));
    EXPECT_LT(faults, 16) << "of " << (kBytes - 64 * 1024) / 4096 << " pages";
}

}  // namespace
