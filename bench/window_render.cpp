// Drawing the game on the layout with the most pieces (brick points, bridge steps, gates,
// props, walls): one whole frame through the window's renderer and interface, and the scene
// walk that sorts it into instanced batches, with draw calls, triangles and instances per
// frame as counters. Needs a display: run under `xvfb-run -a -s "-screen 0 1280x1024x24"`
// where there is none (llvmpipe draws on the CPU, so the frame times there are the CPU's).
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "game/level/LevelLayout.h"
#include "game/scene/GameSession.h"
#include "game/scene/models/BrickPoser.h"
#include "game/scene/models/GameModels.h"
#include "game/scene/models/PropPoser.h"
#include "game/scene/models/RacerPoser.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Paths.h"
#include "platform/input/Joystick.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderQueue.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/window/GameWindow.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

// The layout the renderer has most to draw on.
int LargestLayout(int& pieces) {
    int best = 1;
    pieces = -1;
    for (int n = 1; n <= kLayoutCount; ++n) {
        LevelParseResult r = LoadLevelLayoutFile(Paths::Asset("levels/" + std::to_string(n) + ".json").string());
        if (!r.Ok()) continue;
        int count = r.layout->BrickPointCount() + r.layout->GateCount() + r.layout->PropCount();
        for (const StageLayout& s : r.layout->stages) {
            count += static_cast<int>(s.walls.size());
            for (const BridgeLayout& b : s.bridges) count += b.steps;
        }
        if (count > pieces) {
            pieces = count;
            best = n;
        }
    }
    return best;
}

// The game scene on that layout, two seconds into an autoplay race, in a window.
struct Drawn {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<GameSession> session;
    test::TempDir data;
    RacerPoser racers;
    PropPoser props;
    BrickPoser bricks;
    int layout = 0;
    int pieces = 0;
    std::string error;

    Drawn() {
        layout = LargestLayout(pieces);
        // BR_BENCH_LAYOUT=N draws layout N instead.
        if (const char* n = std::getenv("BR_BENCH_LAYOUT"); n && std::atoi(n) >= 1 && std::atoi(n) <= kLayoutCount)
            layout = std::atoi(n);
        WindowOptions options;
        options.vsync = false;
        window = GameWindow::Open(options, error);
        if (!window) return;
        GameModels::Register(window->Models());
        window->Renderer().AddPoser(&racers);
        window->Renderer().AddPoser(&props);
        window->Renderer().AddPoser(&bricks);
        GameSceneOptions scene;
        scene.headless = false;
        scene.dataDir = data.Path();
        scene.seed = 1;
        scene.testLevel = layout;
        scene.autoplay = true;
        session = std::make_unique<GameSession>(scene);
        session->Start();
        session->StepFrames(120);
    }
};

Drawn& Shared() {
    static Drawn d;
    return d;
}

void Report(benchmark::State& state, const Drawn& d, const RenderStats& s) {
    state.counters["layout"] = d.layout;
    state.counters["pieces"] = d.pieces;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = s.instances;
    state.counters["renderers"] = s.renderers;
}

// Arguments: shadows on (1) or off (0), sky on (1) or off (0), to see what each costs.
void BM_LargestLayoutFrame(benchmark::State& state) {
    Drawn& d = Shared();
    if (!d.window) {
        state.SkipWithError(("no window: " + d.error).c_str());
        return;
    }
    GlRenderer::Settings& settings = d.window->Renderer().settings;
    const GlRenderer::Settings before = settings;
    settings.shadows = state.range(0) != 0;
    settings.sky = state.range(1) != 0;
    for (auto _ : state) {
        d.window->DrawFrame(d.session->GetScene());
        glFinish();   // the frame's GPU work counts, not just handing it over
    }
    settings = before;
    Report(state, d, d.window->LastStats());
}
BENCHMARK(BM_LargestLayoutFrame)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

// The race going on while drawing: a game step and a frame, as the window runs them.
void BM_LargestLayoutStepAndFrame(benchmark::State& state) {
    Drawn& d = Shared();
    if (!d.window) {
        state.SkipWithError(("no window: " + d.error).c_str());
        return;
    }
    for (auto _ : state) {
        d.session->Step();
        d.window->DrawFrame(d.session->GetScene());
        glFinish();
    }
    Report(state, d, d.window->LastStats());
}
BENCHMARK(BM_LargestLayoutStepAndFrame)->Unit(benchmark::kMillisecond);

// The game's side of a window frame, without the driver: the step, fitting cameras, canvases
// and joysticks to the window, the input's look for the joystick, and the scene walk into
// batches; thread CPU time per frame (goal: at most 0.3 ms on the largest layout).
void BM_LargestLayoutGameSide(benchmark::State& state) {
    Drawn& d = Shared();
    if (!d.window) {
        state.SkipWithError(("no window: " + d.error).c_str());
        return;
    }
    Scene& scene = d.session->GetScene();
    RenderQueue queue(d.window->Models());
    double cpu = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        d.session->Step();
        d.window->FitScene(scene);
        d.window->Input().Update(scene);
        queue.Collect(scene);
        cpu += ThreadCpuMs() - t0;
        benchmark::DoNotOptimize(queue.RendererCount());
    }
    state.counters["cpu_ms_per_frame"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LargestLayoutGameSide)->Unit(benchmark::kMicrosecond);

// What the window used to pay each frame to find them: walks of the whole scene for every
// camera, canvas and joystick (inactive ones too), and again for the active joystick.
void BM_LargestLayoutSceneWalks(benchmark::State& state) {
    Drawn& d = Shared();
    if (!d.session) {
        state.SkipWithError(("no window: " + d.error).c_str());
        return;
    }
    const Scene& scene = d.session->GetScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.FindComponents<Camera>(true));
        benchmark::DoNotOptimize(scene.FindComponents<Canvas>(true));
        benchmark::DoNotOptimize(scene.FindComponents<Joystick>(true));
        benchmark::DoNotOptimize(scene.FindComponents<Joystick>());
    }
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_LargestLayoutSceneWalks)->Unit(benchmark::kMicrosecond);

// The CPU side alone: walking the scene into batches (no GL calls).
void BM_LargestLayoutCollect(benchmark::State& state) {
    Drawn& d = Shared();
    if (!d.session) {
        state.SkipWithError(("no window: " + d.error).c_str());
        return;
    }
    RenderQueue queue(d.window->Models());
    for (auto _ : state) {
        queue.Collect(d.session->GetScene());
        benchmark::DoNotOptimize(queue.RendererCount());
    }
    std::size_t batches = queue.Opaque().size() + queue.Transparent().size() + queue.ShadowCasters().size();
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["renderers"] = static_cast<double>(queue.RendererCount());
}
BENCHMARK(BM_LargestLayoutCollect)->Unit(benchmark::kMicrosecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
