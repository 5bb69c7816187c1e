// Headless start-up as `brickrise --headless` pays it: the game session made and started (the
// save read, the game scene assembled, the level loaded) and its first frame stepped, from a
// fresh data directory. Counters: CPU time of this thread to the end of the first frame, the
// process's first start (cold: goal at most 25 ms on one core, taskset -c 3
// build/bench/bench/bench_startup) and the mean of the later ones, and of the start alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/scene/GameSession.h"
#include "platform/core/FrameStats.h"

namespace br {
namespace {

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    double toFirstFrame = 0.0, start = 0.0, cold = -1.0, coldStart = 0.0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("brickrise-startup-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.ResumeTiming();
        const double t0 = ThreadCpuMs();
        {
            GameSceneOptions options;
            options.headless = true;
            options.dataDir = dir;
            options.seed = 1;
            GameSession session(options);
            session.Start();
            const double t1 = ThreadCpuMs();
            session.Step();
            const double t2 = ThreadCpuMs();
            if (cold < 0.0) {
                // The process's first start reads and keeps what later ones find ready.
                cold = t2 - t0;
                coldStart = t1 - t0;
            } else {
                start += t1 - t0;
                toFirstFrame += t2 - t0;
                ++n;
            }
            state.PauseTiming();
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["cold_first_frame_cpu_ms"] = cold;
    state.counters["cold_start_cpu_ms"] = coldStart;
    state.counters["first_frame_cpu_ms"] = n > 0 ? toFirstFrame / n : 0.0;
    state.counters["start_cpu_ms"] = n > 0 ? start / n : 0.0;
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
