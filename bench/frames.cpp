// The cost of each frame of a whole headless race, as the game thread pays it (thread CPU time,
// so run it on one pinned core: taskset -c 3 build/bench/bench/bench_frames): the real game
// scene with the autoplay bot and three opponents, from the start of the game to the decision,
// layout N played as level N.
//   BM_RaceFrames/N - counters: the race's frames (from play to the decision): count, mean,
//                     99th percentile and worst (goal: worst at most 1 ms); load_worst_ms, the
//                     worst frame from the start until play, level load and navigation mesh
//                     included (goal: at most 8 ms); over_1ms, race frames above 1 ms.
//   BM_AllLayoutFrames - every layout once: the worst race frame and the worst load frame over
//                     all 60, and the layouts they came from.
// The save is written in TMPDIR: TMPDIR=/dev/shm leaves the disk's fsyncs out of the figures.
// BR_SLOW_FRAMES=1 prints every frame over 1 ms with its CLOCK_MONOTONIC time, to find it in
// `perf record -k CLOCK_MONOTONIC`.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "game/flow/LevelManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameSession.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Paths.h"

#include "bench/support/AutoplayRace.h"

namespace br {
namespace {

constexpr double kRaceLimit = 300.0;

struct RaceFrames {
    FrameStats race;
    FrameStats load;
    int over1ms = 0;
};

RaceFrames PlayRace(int layout) {
    const GameSceneOptions options = bench::AutoplayRaceAt(layout, "frames");
    RaceFrames out;
    out.race.Reserve(1 << 16);
    out.load.Reserve(1 << 12);
    {
        GameSession session(options);
        session.Start();
        LevelManager& lm = *session.Refs().levelManager;
        for (;;) {
            const double t0 = ThreadCpuMs();
            session.Step();
            const double ms = ThreadCpuMs() - t0;
            if (std::getenv("BR_SLOW_FRAMES") && ms > 1.0) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "slow %d %.6f %.3f %.2f\n", layout, now.tv_sec + now.tv_nsec * 1e-9, ms,
                             session.Time());
            }
            const RaceRecord& race = lm.race();
            if (race.outcome != RaceOutcome::None) break;   // the deciding frame saves and reports
            if (race.playTime < 0.0) {
                out.load.Add(ms);
                if (session.Time() > 30.0) break;   // never started
            } else {
                out.race.Add(ms);
                out.over1ms += ms > 1.0 ? 1 : 0;
                if (session.Time() - race.playTime > kRaceLimit) break;
            }
        }
    }
    std::filesystem::remove_all(options.dataDir);
    return out;
}

void BM_RaceFrames(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    RaceFrames f;
    for (auto _ : state) f = PlayRace(layout);
    state.counters["frames"] = static_cast<double>(f.race.Count());
    state.counters["mean_ms"] = f.race.MeanMs();
    state.counters["p99_ms"] = f.race.P99Ms();
    state.counters["worst_ms"] = f.race.WorstMs();
    state.counters["load_worst_ms"] = f.load.WorstMs();
    state.counters["over_1ms"] = f.over1ms;
}
BENCHMARK(BM_RaceFrames)->Arg(1)->Arg(15)->Arg(27)->Arg(30)->Arg(58)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

void BM_AllLayoutFrames(benchmark::State& state) {
    double worst = 0.0, loadWorst = 0.0;
    int worstLayout = 0, loadWorstLayout = 0, over = 0;
    for (auto _ : state)
        for (int layout = 1; layout <= LevelManager::kNumberOfLevels; ++layout) {
            const RaceFrames f = PlayRace(layout);
            over += f.over1ms;
            if (f.race.WorstMs() > worst) worst = f.race.WorstMs(), worstLayout = layout;
            if (f.load.WorstMs() > loadWorst) loadWorst = f.load.WorstMs(), loadWorstLayout = layout;
        }
    state.counters["worst_ms"] = worst;
    state.counters["worst_layout"] = worstLayout;
    state.counters["load_worst_ms"] = loadWorst;
    state.counters["load_worst_layout"] = loadWorstLayout;
    state.counters["over_1ms"] = over;
}
BENCHMARK(BM_AllLayoutFrames)->Iterations(1)->Unit(benchmark::kSecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
