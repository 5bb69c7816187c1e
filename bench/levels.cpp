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
    double TotalMs() const { return loadMs + meshMs; }
};

// The game scene's parts a level talks to while it is set up.
class LoadScene {
public:
    LoadScene() {
        Random::Seed(7);
        _game = &_scene.CreateObject("GameManager").AddComponent<GameManager>();
        _scene.CreateObject("SkinManager").AddComponent<SkinManager>();
        NewBrickManager& bricks = _scene.CreateObject("NewBrickManager").AddComponent<NewBrickManager>();
        bricks.newBrickPrefab = BrickTemplates::LooseBrick();
        _parent = &_scene.CreateObject("LevelParent");
        _surface = &_scene.CreateObject("NavMesh").AddComponent<NavMeshSurface>();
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

// One pass over all 60: the figures to compare with a 60 Hz frame (16.6 ms).
void BM_AllLayouts(benchmark::State& state) {
    LoadScene scene;
    std::vector<double> total, mesh;
    for (auto _ : state) {
        total.clear();
        mesh.clear();
        for (int n = 1; n <= kLayoutCount; ++n) {
            Timing t = scene.Load(n);
            total.push_back(t.TotalMs());
            mesh.push_back(t.meshMs);
        }
    }
    if (!scene.Error().empty()) state.SkipWithError(scene.Error().c_str());
    state.counters["median_ms"] = Median(total);
    state.counters["largest_ms"] = *std::max_element(total.begin(), total.end());
    state.counters["mesh_median_ms"] = Median(mesh);
    state.counters["mesh_largest_ms"] = *std::max_element(mesh.begin(), mesh.end());
}
BENCHMARK(BM_AllLayouts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace br

BENCHMARK_MAIN();
