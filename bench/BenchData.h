// The repository's data/ folder for the benchmarks that read shipped data, and the check that a
// benchmark running the game in-process measured something.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "support/TestSupport.h"

// $QUILTORA_DATA, else the first "data" folder holding `probe` (a path inside it) found upwards
// from the working folder or from the benchmark's own folder; "" when none.
inline std::string FindDataDir(const std::string& probe) {
    if (const char* env = std::getenv("QUILTORA_DATA")) return env;
    std::vector<std::string> starts = {CurrentDir()};
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) starts.push_back(exe.parent_path().string());
    for (std::string dir : starts) {
        for (int up = 0; up < 6 && !dir.empty(); ++up) {
            const std::string data = JoinPath(dir, "data");
            if (FileType(JoinPath(data, probe)) == 1) return data;
            dir = ExtractDir(dir);
        }
    }
    return "";
}

// Runs `work`, catching what it prints on standard error (where the game's error and warning
// lines go), which is passed on; gives the error and warning lines among it.
inline std::vector<std::string> ReportLinesOf(const std::function<void()>& work) {
    std::fflush(stderr);
    FILE* caught = std::tmpfile();
    const int saved = dup(2);
    if (caught) dup2(fileno(caught), 2);
    work();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::vector<std::string> reports;
    if (!caught) return reports;
    std::rewind(caught);
    char line[4096];
    while (std::fgets(line, sizeof line, caught)) {
        std::fputs(line, stderr);
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (testsupport::IsReportLine(text)) reports.push_back(text);
    }
    std::fclose(caught);
    return reports;
}

// A benchmark of the game set up by `setUp` (whose error and warning lines are caught) and drawn
// by `draw` (a frame drawn, not shown) measured nothing when the game reported an error or a
// warning, or the frame is blank (one colour over 99% of it, as bench/gamerun.py judges the game's
// own runs): the benchmark is then failed with the reason (and false returned).
inline bool GameMeasurable(benchmark::State& state, const std::function<void()>& setUp,
                           const std::function<void()>& draw) {
    const std::vector<std::string> reports = ReportLinesOf(setUp);
    if (!reports.empty()) {
        state.SkipWithError(("the game reported " + std::to_string(reports.size()) +
                             " error or warning lines, the "
                             "first: " +
                             reports.front())
                                .c_str());
        return false;
    }
    draw();
    if (CommonestColourShare(GrabPixmap(0, 0, GraphicsWidth(), GraphicsHeight())) >= 0.99) {
        state.SkipWithError("the game's frame is blank");
        return false;
    }
    return true;
}

// The floor measured in this run, as bench/floor measures it ("opaque"): the whole process's CPU
// milliseconds a frame of the open window cleared and covered by one opaque picture of its size
// drawn texel for pixel, every frame drawn whole, unpaced. The benchmarks that draw frames give
// their figure as a multiple of it ("floors"), which holds where an absolute time does not. The
// frame cache is left on and the draw state reset.
inline double FloorCpuMs(int frames = 120) {
    const int w = GraphicsWidth(), h = GraphicsHeight();
    if (w <= 0 || h <= 0) return 0.0;
    auto pixels = CreatePixmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels->WritePixel(
                x, y,
                int(0xFF000000u | unsigned(x * 255 / w) << 16 | unsigned(y * 255 / h) << 8 | unsigned((x ^ y) & 0xFF)));
    const TImagePtr picture = LoadImage(pixels, 0);
    const float virtualW = VirtualResolutionWidth(), virtualH = VirtualResolutionHeight();
    SetVirtualResolution(float(w), float(h));
    ResetDrawState();
    SetFrameCache(false);
    SetDamageDrawing(false);
    auto frame = [&] {
        Cls();
        SetBlend(SOLIDBLEND);
        DrawImage(picture, 0, 0);
        Flip(0);
    };
    for (int i = 0; i < 10; ++i) frame();  // the renderer's code for it compiled
    const double start = ProcessCpuMs();
    for (int i = 0; i < frames; ++i) frame();
    const double floor = (ProcessCpuMs() - start) / frames;
    SetFrameCache(true);
    SetDamageDrawing(true);
    SetVirtualResolution(virtualW, virtualH);
    ResetDrawState();
    return floor;
}
