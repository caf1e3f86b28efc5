// Parse and write throughput of a large block file shaped like a screen file: a screen block
// holding many game objects, each with nested blocks of integer, text and real entries; and the
// reader's time per byte of a hostile text of opening braces, 1 MiB beside 16 MiB.
#include "engine/data/BlockFile.h"

#include "platform/Clock.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// One game object as a screen file stores it: basics, flags, states, components, own data and
// sub-objects, mostly small integer entries with a few text and real values.
void AddGameObject(const TBlockFilePtr& parent, int j) {
    auto obj = CreateBlockFile("GameObject", parent);
    auto basic = CreateBlockFile("Basic", obj);
    AddStringToBlock(basic, "Name", "Button_" + std::to_string(j));
    AddIntToBlock(basic, "Id", j);
    AddIntToBlock(basic, "Type", j % 9);
    AddIntToBlock(basic, "Enabled", 1);
    AddIntToBlock(basic, "DrawLayer", j % 12);
    AddIntToBlock(basic, "UpdateLayer", 0);
    auto flags = CreateBlockFile("Flags", obj);
    for (const char* f : {"isGlobal", "isSavedInternaly", "isNotSaved", "isAssetToBeLoad", "isUpdatedWithDraw"})
        AddIntToBlock(flags, f, (j + f[2]) % 2);
    auto states = CreateBlockFile("States", obj);
    auto state = CreateBlockFile("State", states);
    AddStringToBlock(state, "Name", "DEFAULT");
    AddStringToBlock(state, "Dim", std::to_string(j % 1024) + ".000000,300.000000,120.000000,40.0000000,0,0,0,0,0,0,0");
    AddStringToBlock(state, "TFR", "1.00000000,1.00000000,0.00000000,0.00000000,0");
    AddStringToBlock(state, "RGB", "255,255,255,1.00000000,1.00000000");
    CreateBlockFile("Components", obj);
    auto own = CreateBlockFile("OwnData", obj);
    AddStringToBlock(own, "Image", "#BDIR#Gfx/Menu/button" + std::to_string(j % 17) + ".png");
    AddFloatToBlock(own, "Pos", static_cast<float>(j) * 0.37f, 0);
    AddFloatToBlock(own, "Pos", static_cast<float>(j) * -1.5f, 1);
    AddFloatToBlock(own, "Scale", 1.0f / static_cast<float>(j % 7 + 1));
    CreateBlockFile("SubObjects", obj);
}

// About 10 MB: a screen block holding game objects.
const std::string& ScreenText() {
    static const std::string text = [] {
        auto root = CreateBlockFile("bench");
        auto screen = CreateBlockFile("AppScreen", root);
        auto data = CreateBlockFile("Data", screen);
        AddStringToBlock(data, "Name", "MainMenu");
        AddStringToBlock(data, "TxtFileUrl", "");
        auto objects = CreateBlockFile("GameObjects", screen);
        const size_t perObject = [] {
            auto probe = CreateBlockFile("probe");
            AddGameObject(probe, 1000);
            return BlockFileToText(probe).size();
        }();
        for (size_t j = 0; j * perObject < 10u * 1024 * 1024; ++j) AddGameObject(objects, static_cast<int>(j));
        return BlockFileToText(root);
    }();
    return text;
}

void BM_BlockFileParse(benchmark::State& state) {
    const std::string& text = ScreenText();
    for (auto _ : state) {
        TBlockFilePtr root = ParseBlockFileText(text, "bench");
        benchmark::DoNotOptimize(root.get());
        // Releasing the tree is not part of parsing.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BlockFileParse)->Unit(benchmark::kMillisecond);

void BM_BlockFileWrite(benchmark::State& state) {
    const std::string& text = ScreenText();
    TBlockFilePtr root = ParseBlockFileText(text, "bench");
    for (auto _ : state) {
        std::string out = BlockFileToText(root);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BlockFileWrite)->Unit(benchmark::kMillisecond);

// Loading from disk: reading, decoding and parsing together.
void BM_BlockFileLoad(benchmark::State& state) {
    const std::string& text = ScreenText();
    std::string path = "/tmp/quiltora-blockfile-bench-" + std::to_string(::getpid()) + ".dat";
    SaveBytes(path, text);
    for (auto _ : state) {
        TBlockFilePtr root = LoadBlockFile(path);
        benchmark::DoNotOptimize(root.get());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BlockFileLoad)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() { return ProcessCpuMs() / 1000.0; }

// The whole process's CPU seconds per byte to load the file of `text` (read, checked and parsed,
// then refused with one line, sent to /dev/null here), the best of `runs`.
double SecondsPerByte(const std::string& text, int runs) {
    const std::string path = "/tmp/quiltora-blockfile-bench-" + std::to_string(::getpid()) + "-Awards.txt";
    SaveBytes(path, text);
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) dup2(null, 1);
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const double start = ProcessCpuSeconds();
        TBlockFilePtr root = LoadBlockFile(path);
        benchmark::DoNotOptimize(root.get());
        root.reset();
        best = std::min(best, (ProcessCpuSeconds() - start) / static_cast<double>(text.size()));
    }
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    if (null >= 0) close(null);
    std::remove(path.c_str());
    return best;
}

// A file of nothing but "{" on one line (the hostile Awards.txt of 16 MiB of them, which once took
// 49 to 60 s and 671 MB), and one of "X{" on one line: the reader refuses each at its depth
// limit, so loading it costs a time per byte that does not grow with the file. Figures:
// nanoseconds of the process's CPU per byte at 1 MiB and at 16 MiB, and their ratio (16 MiB to
// 1 MiB, measured in the same run; 1 is flat).
void BM_DeepNestingPerByte(benchmark::State& state) {
    const std::string piece = state.range(0) == 0 ? "{" : "X{";
    const auto text = [&](size_t bytes) {
        std::string t;
        t.reserve(bytes + piece.size());
        while (t.size() < bytes) t += piece;
        return t;
    };
    const std::string small = text(size_t{1} << 20), large = text(size_t{16} << 20);
    double perByteSmall = 0, perByteLarge = 0;
    SecondsPerByte(small, 1);  // the process's first read of a file (its first faults) is not the reader's
    for (auto _ : state) {
        perByteSmall = SecondsPerByte(small, 7);
        perByteLarge = SecondsPerByte(large, 3);
    }
    state.counters["ns_per_byte_1MiB"] = perByteSmall * 1e9;
    state.counters["ns_per_byte_16MiB"] = perByteLarge * 1e9;
    state.counters["ratio_16MiB_to_1MiB"] = perByteSmall > 0 ? perByteLarge / perByteSmall : 0.0;
}
BENCHMARK(BM_DeepNestingPerByte)->Arg(0)->Arg(1)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
