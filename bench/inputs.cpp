// What reading files from outside costs: the start's check of every layout, and the save
// reader on a hostile save.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/level/LevelLayout.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/resources/ResourcesManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

// The start reads and checks all 60 layouts before anything else.
void BM_CheckAllLayouts(benchmark::State& state) {
    for (auto _ : state) {
        ResourcesManager::ClearCache();
        benchmark::DoNotOptimize(ResourcesManager::CheckLevels(kLayoutCount));
    }
}
BENCHMARK(BM_CheckAllLayouts)->Unit(benchmark::kMillisecond);

void BM_ParseLargestLayout(benchmark::State& state) {
    std::ifstream in(Paths::AssetDirectory() / "levels" / "60.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (auto _ : state) benchmark::DoNotOptimize(ParseLevelLayout(s));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_ParseLargestLayout)->Unit(benchmark::kMicrosecond);

// A save with range(0) unlocked skin flags: only the first 1024 are kept.
void BM_DecodeSaveWithManyFlags(benchmark::State& state) {
    std::string plain = "{\"numberOfCoins\": \"490\", \"colorData\": {\"skins\": [true";
    for (int i = 1; i < state.range(0); ++i) plain += ", true";
    plain += "], \"skinNumber\": \"0\"}}";
    const FileDataHandler<GameData> handler("/nonexistent", "data.json");
    const std::string file = handler.EncryptDecrypt(plain);
    LogCapture quiet;
    for (auto _ : state) benchmark::DoNotOptimize(handler.Decode(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_DecodeSaveWithManyFlags)->Arg(100)->Arg(1000000)->Unit(benchmark::kMillisecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
