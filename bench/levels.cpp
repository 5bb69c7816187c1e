// Loading a level as the game does: read and check the layout file, build the copy, set it up
// (Level.Init: gates, brick points dealt and laid, bridges numbered, coin grounds made), then
// build the navigation mesh over it. Per layout, and a summary over all 60 (median, largest).
// BM_GameSceneLoad does it in the real game scene, racers, interface and all, frame by frame as
// the game steps it: the CPU time of the load's frames (the level reset and laid out, the mesh
// built over the next frames, the racers set up) and the worst of them, which must stay under
// 8 ms on one core (taskset -c 3 build/bench/bench/bench_levels --benchmark_filter=GameScene).
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include "game/appearance/SkinManager.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrickManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/scene/GameSession.h"
#include "platform/core/FrameStats.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

constexpr std::array<int, 5> kCoins{100, 150, 200, 250, 300};

struct Timing {
    double loadMs = 0.0;   // read + check + build + Level.Init
    double meshMs = 0.0;   // navigation mesh build
    int reusedTiles = 0;   // tiles the mesh build took over from the layout before (not cold)
    double TotalMs() const { return loadMs + meshMs; }
};

// The game scene's parts a level talks to while it is set up.
class LoadScene {
public:
    explicit LoadScene(int buildThreads = 0) {
        Random::Seed(7);
        _game = &_scene.CreateObject("GameManager").AddComponent<GameManager>();
        _scene.CreateObject("SkinManager").AddComponent<SkinManager>();
        NewBrickManager& bricks = _scene.CreateObject("NewBrickManager").AddComponent<NewBrickManager>();
        bricks.newBrickPrefab = BrickTemplates::LooseBrick();
        _parent = &_scene.CreateObject("LevelParent");
        _surface = &_scene.CreateObject("NavMesh").AddComponent<NavMeshSurface>();
        _surface->buildThreads = buildThreads;
        _scene.FinishAssembly();
    }

    Timing Load(int number) {
        using clock = std::chrono::steady_clock;
        Timing t;
        auto t0 = clock::now();
        std::string error;
        std::string file = (Paths::AssetDirectory() / "levels" / (std::to_string(number) + ".json")).string();
        Level* level =
            LevelBuilder::BuildFile(_scene, file, "levels/" + std::to_string(number) + ".json", _parent, {}, error);
        if (!level) {
            _error = error;
            return t;
        }
        level->Init(
            kCoins, [](int) {}, [this] { _surface->BuildNavMesh(); }, number <= 20);
        auto t1 = clock::now();
        _surface->RemoveData();
        level->BuildNavMesh();
        auto t2 = clock::now();
        t.loadMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        t.meshMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        t.reusedTiles = _surface->ReusedTileCount();
        if (!_surface->HasData()) _error = "levels/" + std::to_string(number) + ".json: " + _surface->LastError();
        // As the next Reset does: bricks back to their pool, the copy destroyed at frame end.
        _game->gameEvent.InvokeEvent(GameEventType::Reset);
        _scene.Destroy(level->Object());
        _scene.Tick(0.0f);
        return t;
    }

    const std::string& Error() const { return _error; }

private:
    Scene _scene;
    GameManager* _game = nullptr;
    SceneObject* _parent = nullptr;
    NavMeshSurface* _surface = nullptr;
    std::string _error;
};

void BM_LoadLevel(benchmark::State& state) {
    LoadScene scene;
    const int number = static_cast<int>(state.range(0));
    scene.Load(number);   // warm-up: pools and caches filled
    double load = 0.0, mesh = 0.0;
    for (auto _ : state) {
        // Another layout in between, so the mesh is built anew rather than reused unchanged.
        state.PauseTiming();
        scene.Load(number % kLayoutCount + 1);
        state.ResumeTiming();
        Timing t = scene.Load(number);
        load += t.loadMs;
        mesh += t.meshMs;
    }
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["mesh_ms"] = mesh / n;
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, kLayoutCount)->Iterations(3)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// What the start pays to check every layout before anything is written: each file read, its
// JSON parsed and read into the model, and the model checked, over all 60 (CPU time of this
// thread; the first pass is the process's first, as at a start). The check is timed again on
// the model read, and taken off the parse.
void BM_CheckAllLayouts(benchmark::State& state) {
    double read = 0.0, parse = 0.0, check = 0.0, first = -1.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        double r = 0.0, p = 0.0, c = 0.0;
        for (int n = 1; n <= kLayoutCount; ++n) {
            const double a = ThreadCpuMs();
            std::string text, problem;
            ReadTextFile(Paths::AssetDirectory() / "levels" / (std::to_string(n) + ".json"), kMaxLayoutBytes, text,
                         problem);
            const double b = ThreadCpuMs();
            LevelParseResult parsed = ParseLevelLayout(text);   // checks too: the check is taken off below
            const double d = ThreadCpuMs();
            std::vector<LevelIssue> issues;
            if (parsed.layout) ValidateLevelLayout(*parsed.layout, issues);
            const double e = ThreadCpuMs();
            if (!parsed.Ok() || !issues.empty()) state.SkipWithError(("layout " + std::to_string(n)).c_str());
            r += b - a;
            p += (d - b) - (e - d);
            c += e - d;
        }
        if (first < 0.0) first = ThreadCpuMs() - t0;
        read += r;
        parse += p;
        check += c;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first;
    state.counters["read_ms"] = read / n;
    state.counters["parse_ms"] = parse / n;
    state.counters["check_ms"] = check / n;
}
BENCHMARK(BM_CheckAllLayouts)->Iterations(10)->Unit(benchmark::kMillisecond);

// Passes over all 60, each layout built after another one (so its mesh is built cold): per
// layout the median of its passes, then the median and the largest over the 60. The figures
// to compare with a 60 Hz frame (16.6 ms). The mesh's tiles on one thread, and on as many as
// the build takes (0).
void BM_AllLayouts(benchmark::State& state) {
    LoadScene scene(static_cast<int>(state.range(1)));
    const int passes = static_cast<int>(state.range(0));
    std::vector<std::vector<Timing>> runs(kLayoutCount);
    int reused = 0;
    for (auto _ : state) {
        for (auto& r : runs) r.clear();
        for (int pass = 0; pass < passes; ++pass)
            for (int n = 1; n <= kLayoutCount; ++n) {
                Timing t = scene.Load(n);
                reused += t.reusedTiles;
                runs[static_cast<std::size_t>(n - 1)].push_back(t);
            }
    }
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
    std::vector<double> total, load, mesh;
    for (const auto& r : runs) {
        std::vector<double> t, l, m;
        for (const Timing& x : r) {
            t.push_back(x.TotalMs());
            l.push_back(x.loadMs);
            m.push_back(x.meshMs);
        }
        total.push_back(Median(t));
        load.push_back(Median(l));
        mesh.push_back(Median(m));
    }
    state.counters["median_ms"] = Median(total);
    state.counters["largest_ms"] = *std::max_element(total.begin(), total.end());
    state.counters["load_median_ms"] = Median(load);
    state.counters["load_largest_ms"] = *std::max_element(load.begin(), load.end());
    state.counters["mesh_median_ms"] = Median(mesh);
    state.counters["mesh_largest_ms"] = *std::max_element(mesh.begin(), mesh.end());
    state.counters["reused_tiles"] = reused;
}
BENCHMARK(BM_AllLayouts)
    ->ArgNames({"passes", "threads"})
    ->Args({1, 0})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The game scene on the home screen, loading layouts as a level change does.
class GameLoads {
public:
    GameLoads()
        : _dir(std::filesystem::temp_directory_path() / ("brickrise-levels-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        GameSceneOptions options;
        options.dataDir = _dir;
        options.seed = 7;
        options.headless = true;
        _session = std::make_unique<GameSession>(options);
        _session->Start();
        WaitForRacers();
    }
    ~GameLoads() {
        _session.reset();
        std::filesystem::remove_all(_dir);
    }

    // The load asked for between frames (as a click in the window is), to the racers set up
    // and the physics world settled (its broadphase rebuilt a few steps after the level was
    // laid out): the CPU time of those frames in all and the worst; `frames`: those it took to
    // the racers set up (the level is laid out before the first, the mesh built on the second,
    // over more for a large layout, the racers set up on the frame after).
    Timing Load(int layout, double& worstMs, int& frames) {
        LevelManager& lm = *_session->Refs().levelManager;
        lm.testLevelNumber = layout;
        Timing t;
        worstMs = 0.0;
        frames = 0;
        for (int i = 0; i < 120 && (i < kSettleFrames || !lm.charactersReady()); ++i) {
            const double t0 = ThreadCpuMs();
            if (i == 0) _session->Refs().gameManager->LoadLevel();
            _session->Step();
            const double ms = ThreadCpuMs() - t0;
            t.loadMs += ms;
            worstMs = std::max(worstMs, ms);
            if (lm.charactersReady() && frames == 0) frames = i + 1;
        }
        return t;
    }
    static constexpr int kSettleFrames = 12;

private:
    void WaitForRacers() {
        for (int i = 0; i < 120 && !_session->Refs().levelManager->charactersReady(); ++i) _session->Step();
    }
    std::filesystem::path _dir;
    std::unique_ptr<GameSession> _session;
};

void BM_GameSceneLoad(benchmark::State& state) {
    GameLoads game;
    const int number = static_cast<int>(state.range(0));
    double total = 0.0, worst = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double w = 0.0;
        int f = 0;
        game.Load(number % kLayoutCount + 1, w, f);   // another layout first: the mesh is built cold
        state.ResumeTiming();
        const Timing t = game.Load(number, w, f);
        total += t.loadMs;
        worst = std::max(worst, w);
        frames = f;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_cpu_ms"] = total / n;
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames_to_racers"] = frames;
}
BENCHMARK(BM_GameSceneLoad)
    ->Arg(1)
    ->Arg(15)
    ->Arg(30)
    ->Arg(45)
    ->Arg(55)
    ->Arg(58)
    ->Arg(60)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Every layout loaded in the game scene after another: the worst frame of any load.
void BM_GameSceneAllLoads(benchmark::State& state) {
    GameLoads game;
    double worst = 0.0;
    int worstLayout = 0, mostFrames = 0;
    for (auto _ : state)
        for (int n = 1; n <= kLayoutCount; ++n) {
            double w = 0.0;
            int f = 0;
            game.Load(n, w, f);
            mostFrames = std::max(mostFrames, f);
            if (w > worst) worst = w, worstLayout = n;
        }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_layout"] = worstLayout;
    state.counters["most_frames_to_racers"] = mostFrames;
}
BENCHMARK(BM_GameSceneAllLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
