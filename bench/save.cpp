// One SaveData() of a full record: every owner asked, JSON written, scrambled, written to a
// temporary file, synced and renamed over the save. Saves happen on player actions, so the
// goal is to stay well inside one frame (16.6 ms).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/IDataPersistence.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

// Writes a record as large as a long-played game makes it: big counters and every skin
// catalogue's flags set (sizes well above the shipped catalogues').
struct FullRecord : Component, IDataPersistence {
    void LoadData(GameData&) override {}
    // std::string(...) rather than literal assignment: GCC 12 warns falsely (-Wrestrict) on those.
    void SaveData(GameData& d) override {
        d.numberOfCoins = std::string("2147483000");
        d.levelNumber = std::string("1234567");
        d.currentLevelNumber = std::string("47");
        d.soundStatus = false;
        d.vibrationStatus = true;
        d.hatData = SkinData(std::vector<bool>(64, true), "63");
        d.brickData = SkinData(std::vector<bool>(64, true), "12");
        d.colorData = SkinData(std::vector<bool>(64, false), "5");
        d.amountUpgradeLevelNumber = std::string("250");
        d.speedUpgradeLevelNumber = std::string("250");
        d.pushUpgradeLevelNumber = std::string("250");
        d.numberOfKey = std::string("3");
        d.keyLevelNumber = std::string("1234560");
    }
};

struct TempDataDir {
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brickrise-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        Paths::SetDataDirectory(path);
    }
    ~TempDataDir() {
        Paths::ResetDataDirectory();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_SaveData(benchmark::State& state) {
    TempDataDir dir;
    Scene scene;
    auto& dpm = scene.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
    scene.CreateObject("Owner").AddComponent<FullRecord>();
    scene.FinishAssembly();
    if (!dpm.SaveData()) state.SkipWithError("the save failed");
    for (auto _ : state) benchmark::DoNotOptimize(dpm.SaveData());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir.path / "data.json"));
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

// The same record without the file system: what the CPU spends on JSON and the scramble.
void BM_EncodeRecord(benchmark::State& state) {
    GameData d;
    Scene scene;
    FullRecord& r = scene.CreateObject("Owner").AddComponent<FullRecord>();
    r.SaveData(d);
    FileDataHandler<GameData> handler("/nonexistent", "data.json");
    for (auto _ : state) {
        std::string text = handler.EncryptDecrypt(d.ToJson().dump(4, ' ', true));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace br

BENCHMARK_MAIN();
