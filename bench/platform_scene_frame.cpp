// One frame of a scene of many components with a frame hook, against a plain loop of virtual
// calls over the same components; routines that wait a frame; heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

constexpr float kFrame = Time::kHeadlessFrame;

// The cheapest useful frame hook: enough work that the call is not optimised away.
struct Spinner : Component {
    float angle = 0.0f;
    void OnFrame(float dt) override { angle += dt * 90.0f; }
};

// A scene of `n` objects, each with one Spinner, assembled and past its first frame.
struct SpinnerScene {
    explicit SpinnerScene(int n) {
        components.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) components.push_back(&scene.CreateObject("o").AddComponent<Spinner>());
        scene.FinishAssembly();
        for (int i = 0; i < 3; ++i) scene.Tick(kFrame);   // starts run, lists settle
    }
    Scene scene;
    std::vector<Component*> components;
};

void PlainVirtualLoop(const std::vector<Component*>& components) {
    for (Component* c : components) c->OnFrame(kFrame);
}

void BM_SceneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SpinnerScene s(n);
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) s.scene.Tick(kFrame);
    const double allocs = static_cast<double>(gAllocations.load() - before);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = allocs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneFrame)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SpinnerScene s(n);
    for (auto _ : state) {
        PlainVirtualLoop(s.components);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// Both on the same objects, interleaved in one run, so the ratio is not skewed by a change
// of machine load between two benchmarks.
void BM_FrameHookVersusVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SpinnerScene s(n);
    using Clock = std::chrono::steady_clock;
    Clock::duration tick{}, plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.scene.Tick(kFrame);
        const auto t1 = Clock::now();
        PlainVirtualLoop(s.components);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        tick += t1 - t0;
        plain += t2 - t1;
    }
    const double iters = static_cast<double>(state.iterations());
    const double tickNs = std::chrono::duration<double, std::nano>(tick).count() / iters / n;
    const double plainNs = std::chrono::duration<double, std::nano>(plain).count() / iters / n;
    state.counters["frame_ns_per_component"] = tickNs;
    state.counters["virtual_ns_per_component"] = plainNs;
    state.counters["ratio"] = tickNs / plainNs;
}
BENCHMARK(BM_FrameHookVersusVirtualLoop)->Arg(10000);

struct Looper : Component {
    std::uint64_t resumes = 0;
    Routine LoopIE() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

void BM_RoutinesWaitingAFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    std::vector<Looper*> loopers;
    for (int i = 0; i < n; ++i) loopers.push_back(&scene.CreateObject("r").AddComponent<Looper>());
    scene.FinishAssembly();
    for (Looper* l : loopers) l->StartRoutine(l->LoopIE());
    for (int i = 0; i < 3; ++i) scene.Tick(kFrame);
    const std::uint64_t resumesBefore = loopers.front()->resumes;
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) scene.Tick(kFrame);
    const double allocs = static_cast<double>(gAllocations.load() - before);
    const std::uint64_t perRoutine = loopers.front()->resumes - resumesBefore;
    if (perRoutine != static_cast<std::uint64_t>(state.iterations())) state.SkipWithError("a routine missed a frame");
    state.counters["resumes_per_second"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = allocs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutinesWaitingAFrame)->Arg(1000)->Arg(4000);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
