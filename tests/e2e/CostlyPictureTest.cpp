// A costly picture in the data folder never holds a quit: a termination signal during the loading
// screen ends the game at once (in a small share of the processor time such a picture takes to
// decode, and of its time on a quiet machine, stretched by how slow this one is),
// whether the picture is the main menu's (its pixels are not decoded
// before it is about to be shown) or the loading screen's own (decoded on the main thread when it
// is first drawn, and given up there); and a start with the menu's costly picture needs no more
// memory than one and a half times a clean start quit at the same moment. The picture is a
// 3584 x 2048 arithmetic-coded progressive JPEG of noise (29 MB of pixels, which a screen's budget
// of pictures still holds beside its others; a second or more of decoding).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameRun.h"
#include "support/Jpeg.h"
#include "support/TestSupport.h"

namespace {

using namespace e2e;

// The costly picture, made once.
const std::string& CostlyJpeg() {
    static const std::string bytes = [] {
        constexpr int kWidth = 3584, kHeight = 2048;
        std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
        uint32_t state = 12345;
        for (uint8_t& sample : rgb) {
            state = state * 1103515245u + 12345u;
            sample = static_cast<uint8_t>(state >> 23);
        }
        return testsupport::Jpeg(kWidth, kHeight, 3, rgb, {.progressive = true, .arithmetic = true});
    }();
    return bytes;
}

// This process's processor time so far, every thread.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// How long the game's decoder takes over the costly picture whole in this process: the processor
// time (-1 when it refuses the picture), the reference a quit is measured against, which a loaded
// machine does not change and a sanitizer build's checks stretch as they stretch the game's; and
// the time it took now, which the load stretches too.
struct Decode {
    double cpuMs = -1;
    double wallMs = -1;
};

Decode DecodeTimes(const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    const TPixmapPtr pixels = LoadPixmapFromMemory(bytes);
    if (!pixels) return {};
    return {ProcessCpuMs() - cpuStart,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()};
}

// The processor time a running process has taken so far, every thread (-1 when it cannot be read).
double ProcessCpuMs(pid_t pid) {
    std::istringstream stat(testsupport::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    // Past the command's name, in brackets, to the user and system ticks (fields 14 and 15).
    while (stat >> field && field.back() != ')') {
    }
    long long user = -1, system = -1;
    for (int i = 3; i <= 13 && stat >> field; ++i) {
    }
    if (!(stat >> user >> system)) return -1;
    return static_cast<double>(user + system) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct QuitRun {
    int status = -1;
    double exitMs = -1;     // from the signal to the end of the process
    double exitCpuMs = -1;  // the processor time the game took over that, every thread
    long peakKb = -1;
    std::string output;
};

// Runs the game on the real clock on `data` and sends it SIGTERM `afterMs` after its loading
// screen began.
QuitRun RunAndQuitDuringLoading(const testsupport::TempDir& dir, const std::string& data, int afterMs) {
    QuitRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const std::string exe = testsupport::GameExe(), user = dir.file("user");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(exe.c_str(), exe.c_str(), "--data", data.c_str(), "--user-dir", user.c_str(), "--timings",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* from = fdopen(out[0], "r");
    char line[4096];
    std::chrono::steady_clock::time_point signalled{};
    double cpuAtSignal = -1;
    bool sent = false;
    while (std::fgets(line, sizeof line, from)) {
        run.output += line;
        if (!sent && std::string(line).rfind("timing loading ", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            signalled = std::chrono::steady_clock::now();
            cpuAtSignal = ProcessCpuMs(pid);
            kill(pid, SIGTERM);
            sent = true;
        }
        long kb = 0;
        if (std::sscanf(line, "memory run-peak-kb %ld", &kb) == 1) run.peakKb = kb;
    }
    std::fclose(from);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (sent) {
        run.exitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - signalled).count();
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        if (cpuAtSignal >= 0) run.exitCpuMs = ms(usage.ru_utime) + ms(usage.ru_stime) - cpuAtSignal;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer holds a signal back until the thread that takes it next calls into the C library,
// which a thread inside the JPEG decoder does not do: the loading screen's own picture, decoded on
// the main thread, holds the quit there by the sanitizer's doing (the other builds time it).
constexpr bool kSignalsReachTheDecoder = false;
#else
constexpr bool kSignalsReachTheDecoder = true;
#endif

TEST(CostlyPictureTest, AQuitDuringLoadingNeverWaitsForACostlyPicture) {
    // The quit comes while the loading screen reads the screens' pictures (the loading's own
    // picture is drawn from its first frame, and the screens' are reached after a second and a
    // half of fade-in and screen files, out of three seconds).
    constexpr int kAmongThePictures = 1600, kAtTheFirstFrames = 300;
    testsupport::TempDir cleanDir;
    const QuitRun clean = RunAndQuitDuringLoading(cleanDir, testsupport::SourceDir() + "/data", kAmongThePictures);
    ASSERT_EQ(clean.status, 0) << clean.output;
    ASSERT_GT(clean.peakKb, 0) << clean.output;
    // A quit that waited for the picture would take the rest of its decode (all of it for the
    // menu's picture, all but the first 0.3 s for the loading screen's); one that gives up takes a
    // share of it. Its processor time tells that whatever the load; its time to the end, held
    // against the decode's processor time stretched by how slow the machine is (TimeScale()),
    // tells that it waits for nothing else.
    const Decode decode = DecodeTimes(CostlyJpeg());
    ASSERT_GT(decode.cpuMs, 0.0);
    const double share = decode.cpuMs * 3 / 4;
    const struct {
        const char* picture;
        int quitAfterMs;
        bool memoryChecked;  // the loading screen's own picture is decoded, up to the quit
    } cases[] = {
        {"Screens/MainMenu/Background.jpg", kAmongThePictures, true},
        {"Screens/LoadingScreen/Background.jpg", kAtTheFirstFrames, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        testsupport::TempDir dir;
        const std::string data = dir.file("data");
        ASSERT_TRUE(testsupport::MirrorEntry(testsupport::SourceDir() + "/data", data));
        // Written anew, not through the link to the repository's file.
        std::remove((data + "/" + c.picture).c_str());
        testsupport::WriteFileBytes(data + "/" + c.picture, CostlyJpeg());
        const QuitRun run = RunAndQuitDuringLoading(dir, data, c.quitAfterMs);
        std::printf(
            "%s: the quit ended %.0f ms after the signal, %.0f ms of processor time (the picture's decode: %.0f "
            "ms, %.0f ms of processor time); peak %.1f MB, %.2f times a clean start's %.1f MB\n",
            c.picture, run.exitMs, run.exitCpuMs, decode.wallMs, decode.cpuMs, static_cast<double>(run.peakKb) / 1024.0,
            static_cast<double>(run.peakKb) / static_cast<double>(clean.peakKb),
            static_cast<double>(clean.peakKb) / 1024.0);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_GE(run.exitMs, 0.0) << run.output;
        EXPECT_GE(run.exitCpuMs, 0.0) << run.output;
        if (kSignalsReachTheDecoder || c.memoryChecked) {
            EXPECT_LT(run.exitCpuMs, share);
            EXPECT_LT(run.exitMs, share * testsupport::TimeScale());
        }
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        if (c.memoryChecked) {
            EXPECT_LE(run.peakKb, clean.peakKb * 3 / 2) << "a clean start's peak: " << clean.peakKb << " kB";
        }
    }
}

}  // namespace
