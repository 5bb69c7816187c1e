// Saves as the game makes them, in the real game scene.
//   BM_SaveRequest/threaded - what one DataPersistenceManager::SaveData() costs the frame that
//     asks, with the background writer the game runs (goal: microseconds, 0 allocations); the
//     write, fsync and rename happen on the writer's thread.
//   BM_SaveRequest/inline - the same written on the asking thread (the synchronous mode of tests
//     and single-threaded builds): the whole write, two fsyncs and the rename in the frame.
//   BM_KeyPickupSave - a chest key added and taken again (each saves), as a pickup in a physics
//     step does: allocations per key. The two saves allocate nothing (BM_SaveRequest); what
//     remains is the flying key picture, made from its template for every key.
//   BM_FreshStart - one start on an empty data folder and two seconds of play: fsync calls and
//     file writes made, with the threaded writer and with the inline one.
//   BM_EncodeRecord - printing and scrambling a full record into a reused buffer.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/economy/ChestKeyManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSession.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileWriterQueue.h"
#include "platform/scene/Scene.h"

#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

struct TempDataDir {
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brickrise-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// A started game scene on its own data folder, writing through `mode`'s queue.
struct Game {
    explicit Game(FileWriterQueue::Mode mode) : writer(std::make_unique<FileWriterQueue>(mode)) {
        FileWriterQueue::SetShared(writer.get());
        GameSceneOptions options;
        options.dataDir = dir.path;
        options.seed = 5;
        session = std::make_unique<GameSession>(options);
        session->Start();
        session->StepFrames(60);
    }
    ~Game() {
        session.reset();
        writer.reset();   // writes what waits, uninstalls itself
    }
    TempDataDir dir;
    std::unique_ptr<FileWriterQueue> writer;
    std::unique_ptr<GameSession> session;
};

void BM_SaveRequest(benchmark::State& state) {
    const auto mode = state.range(0) ? FileWriterQueue::Mode::Threaded : FileWriterQueue::Mode::Inline;
    Game game(mode);
    DataPersistenceManager& dpm = *DataPersistenceManager::Instance();
    for (int i = 0; i < 4; ++i) dpm.SaveData();   // every buffer has had its room made
    dpm.Flush();
    const std::uint64_t before = gAllocations.load();
    std::uint64_t saves = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dpm.SaveData());
        ++saves;
    }
    const std::uint64_t allocations = gAllocations.load() - before;
    dpm.Flush();
    state.counters["allocs_per_request"] = static_cast<double>(allocations) / static_cast<double>(saves);
    const FileWriterQueue::Stats stats = game.writer->GetStats();
    state.counters["writes_per_request"] = static_cast<double>(stats.writes) / static_cast<double>(stats.requests);
}
BENCHMARK(BM_SaveRequest)->ArgName("threaded")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_KeyPickupSave(benchmark::State& state) {
    Game game(FileWriterQueue::Mode::Threaded);
    ChestKeyManager& keys = *ChestKeyManager::Instance();
    for (int i = 0; i < 4; ++i) {
        keys.AddKey(Vec3{0, 0, 0});
        keys.RemoveKey();
    }
    game.session->StepFrames(120);   // the flying key pictures land and go back to their pool
    const std::uint64_t before = gAllocations.load();
    std::uint64_t pickups = 0;
    for (auto _ : state) {
        keys.AddKey(Vec3{0, 0, 0});
        keys.RemoveKey();
        ++pickups;
    }
    state.counters["allocs_per_key"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(pickups);
}
BENCHMARK(BM_KeyPickupSave)->Unit(benchmark::kMicrosecond);

void BM_FreshStart(benchmark::State& state) {
    const auto mode = state.range(0) ? FileWriterQueue::Mode::Threaded : FileWriterQueue::Mode::Inline;
    AtomicFile::Stats before{}, after{};
    std::uint64_t requests = 0, writes = 0;
    for (auto _ : state) {
        before = AtomicFile::GetStats();
        {
            Game game(mode);
            game.session->StepFrames(60);
            game.session.reset();
            const FileWriterQueue::Stats stats = game.writer->GetStats();
            requests = stats.requests;
            writes = stats.writes;
        }
        after = AtomicFile::GetStats();
    }
    state.counters["fsyncs"] = static_cast<double>(after.fsyncs - before.fsyncs);
    state.counters["files_replaced"] = static_cast<double>(after.replaces - before.replaces);
    state.counters["write_requests"] = static_cast<double>(requests);
    state.counters["writes"] = static_cast<double>(writes);
}
BENCHMARK(BM_FreshStart)->ArgName("threaded")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EncodeRecord(benchmark::State& state) {
    GameData d;
    d.numberOfCoins = "2147483000";
    d.levelNumber = "1234567";
    d.hatData = SkinData(std::vector<bool>(64, true), "63");
    d.brickData = SkinData(std::vector<bool>(64, true), "12");
    d.colorData = SkinData(std::vector<bool>(64, false), "5");
    std::string buffer;
    buffer.reserve(16384);
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        buffer.clear();
        d.AppendJson(buffer);
        for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<char>(buffer[i] ^ 0x2a);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before);
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_EncodeRecord)->Unit(benchmark::kMicrosecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
