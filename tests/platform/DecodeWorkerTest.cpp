// The decoding worker's pace: unwaited, a long job takes at most the worker's share of each
// 1/60 s; waited for, it runs without pausing.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "platform/Clock.h"
#include "platform/DecodeWorker.h"

namespace {

// A job that works `cpuMs` of its thread's CPU time, asking keepGoing every quarter millisecond,
// and counts, once the job is waited for, the asks that came back after the thread gave up its
// core of its own accord (a sleep; being put off the core by a busy machine is not counted).
struct Spin {
    double cpuMs;
    std::atomic<bool> started{false};
    std::atomic<bool> waited{false};  // set before the job is waited for
    std::atomic<int> sleepsWaited{0};
    double wallMs = 0.0;
    TDecodeJobPtr Job() {
        return std::make_shared<TDecodeJob>([this](const std::function<bool()>& keepGoing) {
            started = true;
            const double wall0 = SteadyNowMs(), cpu0 = ThreadCpuMs();
            long voluntary = VoluntarySwitches();
            while (ThreadCpuMs() - cpu0 < cpuMs) {
                const double until = ThreadCpuMs() + 0.25;
                while (ThreadCpuMs() < until) {
                }
                const bool wasWaited = waited.load();
                if (!keepGoing()) return;
                const long now = VoluntarySwitches();
                if (now != voluntary && wasWaited) ++sleepsWaited;
                voluntary = now;
            }
            wallMs = SteadyNowMs() - wall0;
        });
    }
    static long VoluntarySwitches() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }
};

TEST(DecodeWorkerTest, UnwaitedAJobTakesAtMostItsShareOfEachFrame) {
    Spin spin{200.0};
    const TDecodeJobPtr job = spin.Job();
    TDecodeWorker::Shared().Add(job);
    while (!job->Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // 200 ms of work at 6 ms a 1/60 s window spans at least 33 windows (at full speed, on a
    // quiet machine, 200 ms); a busy machine only stretches it further.
    const double windows = spin.cpuMs / TDecodeWorker::kShareMs;
    EXPECT_GE(spin.wallMs, (windows - 2) * TDecodeWorker::kWindowMs);
}

TEST(DecodeWorkerTest, AJobWaitedForRunsWithoutPausing) {
    Spin spin{300.0};
    const TDecodeJobPtr job = spin.Job();
    TDecodeWorker::Shared().Add(job);
    while (!spin.started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // paced meanwhile
    spin.waited = true;
    EXPECT_TRUE(TDecodeWorker::Shared().Finish(job));
    // At most the sleep that began before the wait (which the wait ends at once).
    EXPECT_LE(spin.sleepsWaited.load(), 1);
}

}  // namespace
