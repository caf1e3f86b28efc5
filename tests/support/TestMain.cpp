// Test entry point shared by every suite: runs headless whatever the caller's environment.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/OpenURL.h"

namespace {

// gtest takes settings from the environment before main: GTEST_FILTER, GTEST_TOTAL_SHARDS and
// GTEST_SHARD_INDEX, GTEST_ALSO_RUN_DISABLED_TESTS, Bazel's TESTBRIDGE_TEST_ONLY and the like. One
// left in a shell would narrow ctest's discovery of the tests, the list tools/test_list.py checks
// a run against, and each test's own run, and the run would still pass. A program started with any
// of them starts itself again without them: what it runs is what its command line says.
void RestartWithoutGTestEnvironment(char** argv) {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("GTEST_") || text.starts_with("TESTBRIDGE_")) {
            names.emplace_back(text.substr(0, text.find('=')));
        }
    }
    if (names.empty()) return;
    for (const std::string& name : names) {
        std::fprintf(stderr,
                     "tests: %s from the environment is ignored (a run takes its options on its command line)\n",
                     name.c_str());
        unsetenv(name.c_str());
    }
    execv("/proc/self/exe", argv);
    std::perror("tests: cannot start again without gtest's environment");
    std::exit(2);
}

// Appends LINE to the file at PATH with one write, so that the tests ctest runs side by side never
// mix their lines; a line that cannot be added ends the program with status 2 (the test fails).
void AppendLine(const std::string& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        std::fprintf(stderr, "tests: cannot add to %s\n", path.c_str());
        std::exit(2);
    }
    close(fd);
}

// The tests that ended, and how. A test program's status alone does not say that its test passed:
// one that ends with status 0 before its test does (std::exit(0) or std::_Exit(0) midway, the
// engine's exit path reached, an exit before the tests run) passes with ctest. With
// QUILTORA_TEST_RECORD naming a file (`make test` and the sanitizer jobs set it), each test that
// ended and passed adds "passed Suite.Test" to it, one that skipped itself "skipped Suite.Test";
// tools/test_list.py check fails every test ctest counted as passed or skipped without its line.
// Each test that ended also adds "cpu SECONDS Suite.Test": the processor time it took, its own
// threads' and that of the processes it started and waited for (the games, the servers), which
// test_list.py adds up and tells the costliest of (where a run's time goes, on any machine).
class TestRecord : public ::testing::EmptyTestEventListener {
public:
    explicit TestRecord(std::string path) : path_(std::move(path)) {}
    void OnTestStart(const ::testing::TestInfo&) override { started_ = ProcessorSeconds(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        char cpu[32];
        std::snprintf(cpu, sizeof cpu, "cpu %.2f ", ProcessorSeconds() - started_);
        AppendLine(path_, cpu + name + "\n");
        const ::testing::TestResult& result = *test.result();
        if (result.Failed()) return;
        AppendLine(path_, std::string(result.Skipped() ? "skipped " : "passed ") + name + "\n");
    }

private:
    // User and system time of this process and of its children that ended and were waited for.
    static double ProcessorSeconds() {
        double seconds = 0.0;
        for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage usage{};
            getrusage(who, &usage);
            seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        }
        return seconds;
    }
    std::string path_;
    double started_ = 0.0;
};

// Which tests start threads: the thread sanitizer's job (tools/sanitize thread) runs those. With
// QUILTORA_THREADED_TESTS naming a file (`make test` sets it), each test that started a thread
// adds its name to it. Every thread counts, whoever starts it: the test, or the game's code it
// drives (the decoding worker, the sound device's callback thread, the HTTP resolver's), but for
// those the GL driver starts for its own drawing, whose work is not the game's (the objects
// tools/tsan.supp names, whose races it suppresses). pthread_create is defined below, ahead of the
// C library's for every caller, and counts; not in a sanitizer build, whose runtime defines it.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QUILTORA_COUNTS_THREADS 1
std::atomic<int> gThreadsStarted{0};

// The objects tools/tsan.supp suppresses races in ("race:NAME" lines).
const std::vector<std::string>& DriverObjects() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        std::ifstream file(std::string(QUILTORA_SOURCE_DIR) + "/tools/tsan.supp");
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with("race:")) found.push_back(line.substr(5));
        }
        if (found.empty()) std::fprintf(stderr, "tests: no driver's object named in tools/tsan.supp\n");
        return found;
    }();
    return names;
}

bool StartedByTheGLDriver() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) continue;
        const std::string_view file(info.dli_fname);
        for (const std::string& name : DriverObjects()) {
            if (file.find(name) != std::string_view::npos) return true;
        }
    }
    return false;
}

class ThreadedTests : public ::testing::EmptyTestEventListener {
public:
    explicit ThreadedTests(std::string path) : path_(std::move(path)) {}
    // The threads started since the test before ended.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (gThreadsStarted.exchange(0) == 0) return;
        AppendLine(path_, std::string(test.test_suite_name()) + "." + test.name() + "\n");
    }

private:
    std::string path_;
};
#endif

}  // namespace

#ifdef QUILTORA_COUNTS_THREADS
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (!StartedByTheGLDriver()) gThreadsStarted.fetch_add(1);
    return create(thread, attributes, start, argument);
}
#endif

int main(int argc, char** argv) {
    RestartWithoutGTestEnvironment(argv);
    // A real OpenGL context on Mesa's software renderer, and an audio device that plays silently.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // ctest runs many suites and game processes at once, so every core has work already: the
    // software renderer draws on the thread that asks (no threads of its own, which by default
    // are one per core), as threads of its own would only fight over the cores and cost their
    // hand-offs (two of them took 11% more processor time over a playthrough and a tour of taps).
    // The caller may set another count.
    setenv("LP_NUM_THREADS", "0", 0);
    // No test ever opens a real browser: tests that open pages install their own recorder.
    SetURLOpener([](const std::string&) { return false; });
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* record = std::getenv("QUILTORA_TEST_RECORD")) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestRecord(record));
    }
#ifdef QUILTORA_COUNTS_THREADS
    if (const char* record = std::getenv("QUILTORA_THREADED_TESTS")) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadedTests(record));
    }
#endif
    const int status = RUN_ALL_TESTS();
    // The window and its context closed before the program's static objects go, as the game
    // does at its end. A static object made after the context (the glyph atlas) is destroyed
    // before the handler the context registered at exit, and the software renderer's shader
    // compiler may have torn its own globals down by then: a frame's quads still pending were
    // drawn there when such an object let its texture go, and the process hung at its end (one
    // run in fifty to a hundred under load). Closed here, nothing is pending and no texture reaches GL.
    EndGraphics();
    return status;
}
