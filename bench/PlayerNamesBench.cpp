// Comparing players' names as the fonts draw them: a name of fifteen characters never met before
// (each drawn in both name fonts), and the same name again (every character kept). The first
// stays far under a frame (16 ms: about 60 us on a busy machine), the second about 1.5 us.
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "game/progress/PlayerNames.h"
#include "platform/Font.h"

namespace {

// The fonts of the shipped data's players pop-up slots and name entry; empty without data/.
std::vector<TImageFontPtr> NameFonts() {
    const std::string data = FindDataDir("fonts/DejaVuSans.ttf");
    if (data.empty()) return {};
    return {LoadImageFont(data + "/fonts/DejaVuSans.ttf", 20), LoadImageFont(data + "/fonts/DejaVuSans.ttf", 24)};
}

const char* const kName = "\u0410BCDEFGHIJKLMN\uA4EE";

void BM_PlayerNameKeyNewCharacters(benchmark::State& state) {
    const auto fonts = NameFonts();
    if (fonts.empty()) return state.SkipWithError("no data folder (set QUILTORA_DATA)");
    for (auto _ : state) {
        SetPlayerNameFonts(fonts);  // (forgets the characters drawn)
        benchmark::DoNotOptimize(PlayerNameKey(kName));
    }
    SetPlayerNameFonts({});
}
BENCHMARK(BM_PlayerNameKeyNewCharacters)->Unit(benchmark::kMicrosecond);

void BM_PlayerNameKeyKeptCharacters(benchmark::State& state) {
    const auto fonts = NameFonts();
    if (fonts.empty()) return state.SkipWithError("no data folder (set QUILTORA_DATA)");
    SetPlayerNameFonts(fonts);
    PlayerNameKey(kName);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerNameKey(kName));
    SetPlayerNameFonts({});
}
BENCHMARK(BM_PlayerNameKeyKeptCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
