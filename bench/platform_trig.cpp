// The game's own trigonometry (platform/core/Trig.h) against the C library's, per call, over
// angles of the size racers, bodies and cameras use. The C library's are reached through
// libm itself, since the program's own names lead to ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <dlfcn.h>
#include <vector>

#include "platform/core/Trig.h"

namespace br {
namespace {

// The angles are built once from a fixed seed, so each benchmark and each run sums over the same
// 4096 inputs.
const std::vector<float>& Angles() {
    static const std::vector<float> angles = [] {
        std::vector<float> a(4096);
        std::uint32_t s = 12345u;
        for (float& v : a) {
            s = s * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly: 0 gives -10, 8388608 gives 0, and the largest
            // stays just under 10.
            v = (static_cast<float>(s >> 8) / 16777216.0f - 0.5f) * 20.0f;   // -10..10 rad
        }
        return a;
    }();
    return angles;
}

template <class F> void Run(benchmark::State& state, F f) {
    const std::vector<float>& a = Angles();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : a) sum += f(x);
        // Without a use of the sum the compiler could drop the calls being timed.
        benchmark::DoNotOptimize(sum);
    }
    // One iteration is 4096 calls, so the per-call cost comes from the item rate, not the
    // iteration time.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(a.size()));
}

using Fn1 = float (*)(float);
using Fn2 = float (*)(float, float);
void* Libm() {
    // Opened once and never closed, which keeps the function pointers taken from it valid.
    static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    return handle;
}
// The null check matters: glibc's dlsym treats a null handle as the default search, which could
// find the program's own function. T must match the symbol's real signature, as the cast checks
// nothing.
template <class T> T FromLibm(const char* name) { return Libm() ? reinterpret_cast<T>(dlsym(Libm(), name)) : nullptr; }

void BM_OurSin(benchmark::State& s) {
    Run(s, [](float x) { return trig::Sin(x); });
}
void BM_OurCos(benchmark::State& s) {
    Run(s, [](float x) { return trig::Cos(x); });
}
void BM_OurAcos(benchmark::State& s) {
    // Scaling by 0.1 brings -10..10 into -1..1, the domain of acos.
    Run(s, [](float x) { return trig::Acos(x * 0.1f); });
}
void BM_OurAtan2(benchmark::State& s) {
    // The second argument stays positive, so only results between -pi/2 and pi/2 are exercised.
    Run(s, [](float x) { return trig::Atan2(x, 0.75f); });
}

template <class T> bool Skip(benchmark::State& state, T f) {
    if (f) return false;
    state.SkipWithError("the C library's function was not found in libm.so.6");
    return true;
}
void BM_LibmSin(benchmark::State& s) {
    static const Fn1 f = FromLibm<Fn1>("sinf");
    // f is static, so the lambda can use it without a capture.
    if (!Skip(s, f)) Run(s, [](float x) { return f(x); });
}
void BM_LibmCos(benchmark::State& s) {
    static const Fn1 f = FromLibm<Fn1>("cosf");
    if (!Skip(s, f)) Run(s, [](float x) { return f(x); });
}
void BM_LibmAcos(benchmark::State& s) {
    static const Fn1 f = FromLibm<Fn1>("acosf");
    if (!Skip(s, f)) Run(s, [](float x) { return f(x * 0.1f); });
}
void BM_LibmAtan2(benchmark::State& s) {
    static const Fn2 f = FromLibm<Fn2>("atan2f");
    if (!Skip(s, f)) Run(s, [](float x) { return f(x, 0.75f); });
}

BENCHMARK(BM_OurSin);
BENCHMARK(BM_LibmSin);
BENCHMARK(BM_OurCos);
BENCHMARK(BM_LibmCos);
BENCHMARK(BM_OurAcos);
BENCHMARK(BM_LibmAcos);
BENCHMARK(BM_OurAtan2);
BENCHMARK(BM_LibmAtan2);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
