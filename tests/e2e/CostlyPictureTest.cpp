// A costly picture in the data folder never holds a quit: a termination signal sent as the game
// says (--timings) that the picture's decoding begins ends the game at once (in a small share of
// the processor time such a picture takes to decode, and of its time on a quiet machine,
// stretched by how slow this one is), whether the picture is the main menu's (its pixels are not
// decoded before it is about to be shown, then on the background worker) or the loading screen's
// own (decoded on the main thread when it is first drawn, and given up there); and a start with
// the menu's costly picture needs, up to that decoding, no more memory than one and a half times a
// clean start up to its main menu. The picture is a 3072 x 1792 arithmetic-coded progressive JPEG
// of noise (22 MB of pixels, which a screen's budget of pictures still holds beside its others; a
// second or more of decoding).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameRun.h"
#include "platform/Clock.h"
#include "support/Jpeg.h"
#include "support/TestSupport.h"

namespace {

using namespace e2e;

// The costly picture, made once.
const std::string& CostlyJpeg() {
    static const std::string bytes = [] {
        constexpr int kWidth = 3072, kHeight = 1792;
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

// How long the game's decoder takes over the costly picture whole in this process: the processor
// time (-1 when it refuses the picture), the reference a quit is measured against, which a loaded
// machine does not change and a sanitizer build's checks stretch as they stretch the game's; and
// the time it took now, which the load stretches too.
struct Decode {
    double cpuMs = -1;
    double wallMs = -1;
};

Decode DecodeTimes(const std::string& bytes) {
    const double start = SteadyNowMs();
    const double cpuStart = ProcessCpuMs();
    const TPixmapPtr pixels = LoadPixmapFromMemory(bytes);
    if (!pixels) return {};
    return {ProcessCpuMs() - cpuStart, SteadyNowMs() - start};
}

// The processor time a running process has taken so far, every thread (-1 when it cannot be read).
double ChildCpuMs(pid_t pid) {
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
    std::string quitLine;   // the game's line the quit was sent at ("" when none came)
    double exitMs = -1;     // from the signal to the end of the process
    double exitCpuMs = -1;  // the processor time the game took over that, every thread
    long peakKb = -1;       // the game's peak resident memory as it printed that line
    std::string output;     // what it printed, on either stream
};

// The first whole line of `output` that begins with `start` ("" when there is none yet).
std::string LineStarting(const std::string& output, const std::string& start) {
    for (size_t at = 0, end = 0; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
        if (output.compare(at, start.size(), start) == 0) return output.substr(at, end - at);
    return {};
}

// The peak resident memory a line of the game's --timings gives ("memory peak-kb <kB>" after the
// main menu's line, the fifth figure of a "timing picture-decode" line); -1 when it gives none.
long PeakKbAt(const std::string& output, const std::string& line) {
    long kb = -1;
    if (line.rfind("timing main-menu ", 0) == 0) {
        const size_t at = output.find("\nmemory peak-kb ", output.find(line));
        if (at != std::string::npos) kb = std::atol(output.c_str() + at + 16);
    } else if (std::sscanf(line.c_str(), "timing picture-decode %*f %*d %*d %ld", &kb) != 1) {
        kb = -1;
    }
    return kb;
}

// Runs the game on the real clock on `data` and sends it SIGTERM as soon as it prints a line that
// begins with `quitAt` (its own word that it is where the quit is meant to find it); the run is
// given up, with no such line, once its main menu came without one, or when none came within two
// minutes (times TimeScale()).
QuitRun RunAndQuitAt(const testsupport::TempDir& dir, const std::string& data, const std::string& quitAt) {
    QuitRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const std::string exe = testsupport::GameExe(), user = dir.file("user");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        execl(exe.c_str(), exe.c_str(), "--data", data.c_str(), "--user-dir", user.c_str(), "--timings",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // The game's output, read as it comes on the test's own thread: whatever the pipe holds, read
    // at each look without waiting (the pipe never fills and holds the game back).
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    std::string output;
    const auto readOutput = [&] {
        char bytes[4096];
        for (ssize_t n; (n = read(out[0], bytes, sizeof bytes)) > 0;) output.append(bytes, static_cast<size_t>(n));
    };
    int status = 0;
    bool ended = false;
    testsupport::WaitUntil(
        [&] {
            readOutput();
            ended = waitpid(pid, &status, WNOHANG) == pid;
            readOutput();
            run.quitLine = LineStarting(output, quitAt);
            return ended || !run.quitLine.empty() || !LineStarting(output, "timing main-menu ").empty();
        },
        std::chrono::seconds(120));
    const auto signalled = std::chrono::steady_clock::now();
    const double cpuAtSignal = ended ? -1 : ChildCpuMs(pid);
    if (!ended) kill(pid, run.quitLine.empty() ? SIGKILL : SIGTERM);
    rusage usage{};
    // Its last lines read as it ends, woken by them or by its end (the pipe's writers gone).
    while (!ended) {
        readOutput();
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        pollfd readable{out[0], POLLIN, 0};
        poll(&readable, 1, 5);
    }
    const auto gone = std::chrono::steady_clock::now();
    readOutput();
    close(out[0]);
    run.output = output;
    if (!run.quitLine.empty() && !ended) {
        run.exitMs = std::chrono::duration<double, std::milli>(gone - signalled).count();
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        if (cpuAtSignal >= 0) run.exitCpuMs = ms(usage.ru_utime) + ms(usage.ru_stime) - cpuAtSignal;
        run.peakKb = PeakKbAt(run.output, run.quitLine);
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
    // The reference: a clean start quit as its main menu comes, all loaded.
    testsupport::TempDir cleanDir;
    const QuitRun clean = RunAndQuitAt(cleanDir, testsupport::SourceDir() + "/data", "timing main-menu ");
    ASSERT_FALSE(clean.quitLine.empty()) << clean.output;
    ASSERT_EQ(clean.status, 0) << clean.output;
    ASSERT_GT(clean.peakKb, 0) << clean.output;
    ASSERT_GE(clean.exitCpuMs, 0.0) << clean.output;
    // A quit that waited for the picture would take what a clean quit takes and the rest of the
    // decode; one that gives up takes a share of the decode at most beyond the clean quit's own
    // cost (its ending's work, which a sanitizer's leak check at the exit makes a quarter of a
    // second on its own). Its processor time tells that whatever the load; its time to the end,
    // held against the same stretched by how slow the machine is (TimeScale()), tells that it
    // waits for nothing else.
    const Decode decode = DecodeTimes(CostlyJpeg());
    ASSERT_GT(decode.cpuMs, 0.0);
    const double share = decode.cpuMs * 3 / 4;
    const double cpuBound = clean.exitCpuMs + share;
    const double wallBound = cpuBound * testsupport::TimeScale();
    std::printf("clean quit: %.0f ms, %.0f ms of processor time\n", clean.exitMs, clean.exitCpuMs);
    const struct {
        const char* picture;
        bool onMainThread;  // decoded on the main thread (else ahead, on the background worker)
    } cases[] = {
        // Asked of the worker as the switch to the main menu draws it under the full black.
        {"Screens/MainMenu/Background.jpg", false},
        // Decoded on the main thread as the loading screen's first frame draws it.
        {"Screens/LoadingScreen/Background.jpg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        testsupport::TempDir dir;
        const std::string data = dir.file("data");
        ASSERT_TRUE(testsupport::MirrorEntry(testsupport::SourceDir() + "/data", data));
        // Written anew, not through the link to the repository's file.
        std::remove((data + "/" + c.picture).c_str());
        testsupport::WriteFileBytes(data + "/" + c.picture, CostlyJpeg());
        // The quit is sent as the game says the picture's decoding begins: a run that never says
        // so fails (a quit before or after the decoding would tell nothing).
        const QuitRun run = RunAndQuitAt(dir, data, "timing picture-decode ");
        ASSERT_NE(run.quitLine.find(" 3072 1792 "), std::string::npos) << run.output;
        EXPECT_NE(run.quitLine.find(c.picture), std::string::npos) << run.quitLine;
        std::printf(
            "%s: the quit ended %.0f ms after the signal, %.0f ms of processor time (the picture's decode: %.0f "
            "ms, %.0f ms of processor time); peak before its decoding %.1f MB, %.2f times a clean start's %.1f MB\n",
            c.picture, run.exitMs, run.exitCpuMs, decode.wallMs, decode.cpuMs, static_cast<double>(run.peakKb) / 1024.0,
            static_cast<double>(run.peakKb) / static_cast<double>(clean.peakKb),
            static_cast<double>(clean.peakKb) / 1024.0);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_GE(run.exitMs, 0.0) << run.output;
        EXPECT_GE(run.exitCpuMs, 0.0) << run.output;
        if (kSignalsReachTheDecoder || !c.onMainThread) {
            EXPECT_LT(run.exitCpuMs, cpuBound);
            EXPECT_LT(run.exitMs, wallBound);
        }
        // A decoding given up for a quit is not a picture that cannot be decoded: nothing is said.
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("cannot be decoded"), std::string::npos) << run.output;
        // The menu's picture is read for its size while loading, and its pixels decoded only as it
        // is about to be shown: up to then the start needs no more memory than a clean one.
        if (!c.onMainThread) {
            EXPECT_LE(run.peakKb, clean.peakKb * 3 / 2) << "a clean start's peak: " << clean.peakKb << " kB";
        }
    }
}

}  // namespace
