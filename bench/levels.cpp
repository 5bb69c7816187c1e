// Loading a level as the game does: read and check the layout file, build the copy, set it up
// (Level.Init: gates, brick points dealt and laid, bridges numbered, coin grounds made), then
// build the navigation mesh over it. Per layout, and a summary over all 60 (median, largest).
#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/appearance/SkinManager.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrickManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

constexpr std::array<int, 5> kCoins{100, 150, 200, 250, 300};

struct Timing {
    double loadMs = 0.0;    // read + check + build + Level.Init
    double meshMs = 0.0;    // navigation mesh build
    int reusedTiles = 0;    // tiles the mesh build took over from the layout before (not cold)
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
        Level* level = LevelBuilder::BuildFile(_scene, file, "levels/" + std::to_string(number) + ".json", _parent, {}, error);
        if (!level) {
            _error = error;
            return t;
        }
        level->Init(kCoins, [](int) {}, [this] { _surface->BuildNavMesh(); }, number <= 20);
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

} // namespace
} // namespace br

BENCHMARK_MAIN();
