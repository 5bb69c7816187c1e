// A whole headless race: the real game scene with the autoplay bot and three opponents, from
// the level load to the decision, played as that level (layout N as level N).
//   BM_WholeRace/30 - a mid layout; /58 - a late one, whose gates raise a column to about 50.
//   Counters: game seconds per wall second and per second of this process's CPU time (goal: at
//   least 200 on one core), heap allocations per physics step once the race runs (goal: 0 in
//   steady state; the first 5 game seconds after play are left out, as pools fill and paths
//   are first planned, and so is the frame that decides the race: the win saves and reports
//   once), the race's game seconds and physics steps, and the outcome (1 won, 2 lost, 3 died,
//   0 undecided after 300 s).
//   BM_KeyPickup/30 - the same race with a chest key put in the player's way once it runs
//   (made out of reach first, so its creation and its joining the world are not counted, then
//   moved onto the player): heap allocations in the physics step that picks it up (the key
//   counted and saved, the flying key picture made), and per step from the move until that
//   picture reaches the key counter and goes. Goal: 0 for both.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>

#include "game/characters/CharacterController.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CurrencyObject.h"
#include "game/economy/CurrencyObjectManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameSession.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include "bench/support/AutoplayRace.h"
#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

constexpr double kWarmUp = 5.0;   // game seconds after play left out of the allocation count
constexpr double kRaceLimit = 300.0;

void BM_WholeRace(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    double gameSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0, raceSeconds = 0.0;
    std::uint64_t steadySteps = 0, steadyAllocations = 0, raceSteps = 0;
    int outcome = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const GameSceneOptions options = bench::AutoplayRaceAt(layout, "race");
        GameSession session(options);
        session.Start();
        LevelManager& lm = *session.Refs().levelManager;
        Scene& scene = session.GetScene();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        const double startTime = session.Time();
        std::uint64_t mark = 0, markSteps = 0, frameAllocations = 0, frameSteps = 0;
        bool counting = false;
        while (lm.race().outcome == RaceOutcome::None) {
            frameAllocations = gAllocations.load();
            frameSteps = scene.PhysicsStepCount();
            session.Step();
            const double play = lm.race().playTime;
            if (play >= 0.0 && !counting && session.Time() - play >= kWarmUp) {
                counting = true;
                mark = gAllocations.load();
                markSteps = scene.PhysicsStepCount();
            }
            if (play >= 0.0 && session.Time() - play > kRaceLimit) break;
            if (play < 0.0 && session.Time() > 30.0) break;   // never started
        }
        if (counting) {
            const bool decided = lm.race().outcome != RaceOutcome::None && frameSteps >= markSteps;
            steadyAllocations += (decided ? frameAllocations : gAllocations.load()) - mark;
            steadySteps += (decided ? frameSteps : scene.PhysicsStepCount()) - markSteps;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        gameSeconds += session.Time() - startTime;
        const RaceRecord& race = lm.race();
        raceSeconds = race.outcome == RaceOutcome::None ? session.Time() - race.playTime : race.endTime - race.playTime;
        raceSteps = scene.PhysicsStepCount();
        outcome = static_cast<int>(race.outcome);

        state.PauseTiming();
        std::filesystem::remove_all(options.dataDir);
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_cpu_s"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["allocs_per_step"] =
        steadySteps > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadySteps) : -1.0;
    state.counters["race_game_s"] = raceSeconds;
    state.counters["physics_steps"] = static_cast<double>(raceSteps);
    state.counters["outcome"] = outcome;
}

BENCHMARK(BM_WholeRace)->Arg(30)->Arg(58)->Unit(benchmark::kSecond)->Iterations(1);

std::size_t FlyingPictures(const CurrencyObjectManager& manager) {
    std::size_t n = 0;
    for (const SceneObject* child : manager.Object().Children())
        if (child->ActiveSelf() && child->GetComponent<CurrencyObject>()) ++n;
    return n;
}

void BM_KeyPickup(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    std::uint64_t pickupAllocations = 0, flightAllocations = 0, flightSteps = 0;
    bool picked = false;
    for (auto _ : state) {
        const GameSceneOptions options = bench::AutoplayRaceAt(layout, "key");
        GameSession session(options);
        session.Start();
        const GameSceneRefs& refs = session.Refs();
        LevelManager& lm = *refs.levelManager;
        Scene& scene = session.GetScene();
        ChestKeyManager& keys = *refs.economy.chestKeyManager;
        CurrencyObjectManager& flying = *refs.economy.currencyObjectManager;
        while (lm.race().playTime < 0.0 || session.Time() - lm.race().playTime < kWarmUp) {
            session.Step();
            if (session.Time() > 60.0) break;
        }
        Level* level = lm.currentLevel();
        CharacterController* player = lm.player;
        if (!level || !player || lm.race().outcome != RaceOutcome::None) break;
        SceneObject& key = level->chestKeyPrefab.Instantiate(
            scene, &level->Object(), player->Object().Position() + Vec3(0.0f, 50.0f, 0.0f), math::kIdentity);
        session.StepFrames(10);
        const int before = keys.numberOfKey();
        const std::uint64_t start = gAllocations.load(), startSteps = scene.PhysicsStepCount();
        key.SetPosition(player->Object().Position());
        for (int frame = 0; frame < 600 && lm.race().outcome == RaceOutcome::None; ++frame) {
            const std::uint64_t frameStart = gAllocations.load();
            session.Step();
            if (!picked && keys.numberOfKey() != before) {
                picked = true;
                pickupAllocations = gAllocations.load() - frameStart;
            }
            if (picked && FlyingPictures(flying) == 0) break;
        }
        flightAllocations = gAllocations.load() - start;
        flightSteps = scene.PhysicsStepCount() - startSteps;
        std::filesystem::remove_all(options.dataDir);
    }
    state.counters["picked"] = picked ? 1 : 0;
    state.counters["allocs_in_pickup_step"] = static_cast<double>(pickupAllocations);
    state.counters["allocs_per_step_to_arrival"] =
        flightSteps > 0 ? static_cast<double>(flightAllocations) / static_cast<double>(flightSteps) : -1.0;
    state.counters["steps_to_arrival"] = static_cast<double>(flightSteps);
}

BENCHMARK(BM_KeyPickup)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
