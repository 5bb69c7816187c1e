// Navigation: building the mesh of a level-sized scene, and one crowd update with the three
// opponents walking. Heap allocations are counted by replacing the global allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

// Three stages 5 m apart in height, each a 16 x 24 floor with side walls, thirty pillars, a
// bumpy mesh ramp onto a platform, a trampoline with a link, and three stepped bridges of
// twenty steps up to the next stage; a last stage on top. About 5,000 triangles.
struct LevelScene {
    Scene scene;
    SceneObject& root;
    NavMeshSurface& surface;

    LevelScene() : root(scene.CreateObject("Level")), surface(root.AddComponent<NavMeshSurface>()) {
        surface.collectChildrenOnly = true;
        for (int k = 0; k < 3; ++k) Stage(k);
        Box({0, 15.0f, 3 * kStageSpacing + 6}, {16, 0.5f, 12});   // last stage
        scene.FinishAssembly();
    }

    static constexpr float kStageSpacing = 34.0f;

    int SceneTriangles() const {
        std::vector<Vec3> v;
        std::vector<int> idx;
        for (const Collider* c : scene.FindComponents<Collider>()) c->GetWorldTriangles(v, idx);
        return static_cast<int>(idx.size() / 3);
    }

    static Vec3 StageOrigin(int k) {
        return {0.0f, 5.0f * static_cast<float>(k), kStageSpacing * static_cast<float>(k)};
    }

    Collider& Box(Vec3 top, Vec3 size) {
        SceneObject& o = scene.CreateObject("Box", &root);
        o.SetPosition(top - Vec3(0, size.y * 0.5f, 0));
        Collider& c = o.AddComponent<Collider>();
        c.SetBox(size);
        return c;
    }

    void Stage(int k) {
        const Vec3 o = StageOrigin(k);
        Box(o + Vec3(0, 0, 12), {16, 0.5f, 24});
        Box(o + Vec3(-8.2f, 1.5f, 12), {0.4f, 2.0f, 24});
        Box(o + Vec3(8.2f, 1.5f, 12), {0.4f, 2.0f, 24});
        if (k == 0) Box(o + Vec3(0, 1.5f, -0.2f), {16, 2.0f, 0.4f});
        for (int i = 0; i < 30; ++i) {
            const float x = -6.0f + static_cast<float>(i % 6) * 2.4f + 0.3f * static_cast<float>(i % 3);
            const float z = 3.0f + static_cast<float>(i / 6) * 3.0f;
            Box(o + Vec3(x, 1.5f, z), {0.5f, 1.5f, 0.5f});
        }
        // Bumpy ramp (a mesh collider, 8 x 32 quads) from the floor onto a platform 1.2 up.
        {
            std::vector<Vec3> v;
            std::vector<std::uint32_t> idx;
            const int nx = 8, nz = 32;
            for (int j = 0; j <= nz; ++j)
                for (int i = 0; i <= nx; ++i) {
                    const float fz = static_cast<float>(j) / nz;
                    const float bump = 0.03f * static_cast<float>((i * 7 + j * 3) % 5);
                    v.push_back({-7.0f + 3.0f * static_cast<float>(i) / nx, 1.2f * fz + bump, 6.0f + 6.0f * fz});
                }
            for (int j = 0; j < nz; ++j)
                for (int i = 0; i < nx; ++i) {
                    const std::uint32_t a = static_cast<std::uint32_t>(j * (nx + 1) + i), b = a + 1, c = a + nx + 1,
                                        d = c + 1;
                    idx.insert(idx.end(), {a, c, b, b, c, d});
                }
            SceneObject& ramp = scene.CreateObject("Ramp", &root);
            ramp.SetPosition(o);
            ramp.AddComponent<Collider>().SetMesh(std::move(v), std::move(idx));
            Box(o + Vec3(-5.5f, 1.2f, 14), {3, 1.2f, 4});
        }
        // Trampoline throwing onto the next stage.
        Box(o + Vec3(6, 0.1f, 20), {1.2f, 0.1f, 1.2f});
        SceneObject& pad = scene.CreateObject("Trampoline", &root);
        pad.SetPosition(o + Vec3(6, 0.1f, 20));
        pad.AddComponent<NavLink>().endPoint = {0, 4.9f, 20};
        // Bridges: 20 steps rising 0.25 over 0.5 each, from this floor's far edge up to the next.
        for (int b = 0; b < 3; ++b) {
            const float x = -5.0f + 5.0f * static_cast<float>(b);
            for (int i = 1; i <= 20; ++i)
                Box(o + Vec3(x, 0.25f * static_cast<float>(i), 24.0f + 0.5f * (static_cast<float>(i) - 0.5f)),
                    {1.2f, 0.25f, 0.5f});
        }
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    LevelScene level;
    level.surface.partition = static_cast<NavPartition>(state.range(0));
    level.surface.cellSize = static_cast<float>(state.range(1)) / 100.0f;
    level.surface.tileSize = static_cast<int>(state.range(2));
    level.surface.detailMesh = state.range(3) != 0;
    level.surface.buildThreads = static_cast<int>(state.range(4));
    if (!level.surface.BuildNavMesh()) {
        state.SkipWithError(level.surface.LastError().c_str());
        return;
    }
    // The whole level moves a centimetre each build: the input differs everywhere (no tile
    // is taken over from the build before), the work does not.
    const Vec3 home = level.root.Position();
    int n = 0;
    int reused = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        level.root.SetPosition(home + Vec3(0.01f * static_cast<float>(++n % 2), 0, 0));
        benchmark::DoNotOptimize(level.surface.BuildNavMesh());
        reused += level.surface.ReusedTileCount();
    }
    if (level.surface.LastBuildReused() || reused > 0) state.SkipWithError("the build was skipped");
    state.counters["sceneTriangles"] = level.SceneTriangles();
    state.counters["triangles"] = level.surface.TriangleCount();   // what is not an upright box
    state.counters["boxes"] = level.surface.BoxCount();
    state.counters["polygons"] = level.surface.PolygonCount();
    state.counters["links"] = level.surface.LinkCount();
    state.counters["tiles"] = level.surface.TileCount();
    state.counters["allocs/build"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
// Partition (0 watershed, 1 monotone) x cell size in cm x tile side in cells (0: one tile) x
// detail mesh x threads the tiles are built on (0: as many as the build takes); the default
// is {1, 20, 192, 0, 0}.
BENCHMARK(BM_NavMeshBuild)
    ->ArgNames({"partition", "cellcm", "tiles", "detail", "threads"})
    ->Args({1, 20, 192, 0, 1})
    ->Args({1, 20, 192, 0, 0})
    ->Args({1, 20, 192, 1, 1})
    ->Args({1, 20, 0, 0, 1})
    ->Args({1, 20, 64, 0, 1})
    ->Args({1, 20, 64, 0, 0})
    ->Args({0, 20, 192, 0, 1})
    ->Args({1, 15, 192, 0, 1})
    ->Args({0, 15, 192, 0, 1})
    ->Unit(benchmark::kMillisecond);

// A pillar moved during play: only the tiles it reaches into are built again (tiles of 64
// cells, about 13 m, here), the others copied from the mesh before.
void BM_NavMeshRebuildOnePillarMoved(benchmark::State& state) {
    LevelScene level;
    level.surface.tileSize = static_cast<int>(state.range(0));
    if (!level.surface.BuildNavMesh()) {
        state.SkipWithError(level.surface.LastError().c_str());
        return;
    }
    SceneObject& nudged = *level.root.Find("Box");
    const Vec3 home = nudged.Position();
    int n = 0;
    for (auto _ : state) {
        nudged.SetPosition(home + Vec3(0.01f * static_cast<float>(++n % 2), 0, 0));
        benchmark::DoNotOptimize(level.surface.BuildNavMesh());
    }
    state.counters["tiles"] = level.surface.TileCount();
    state.counters["reusedTiles"] = level.surface.ReusedTileCount();
}
BENCHMARK(BM_NavMeshRebuildOnePillarMoved)->ArgName("tiles")->Arg(64)->Arg(192)->Unit(benchmark::kMillisecond);

// Building again over an unchanged scene, as a racer that lands off the mesh asks for.
void BM_NavMeshRebuildUnchanged(benchmark::State& state) {
    LevelScene level;
    if (!level.surface.BuildNavMesh()) {
        state.SkipWithError(level.surface.LastError().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(level.surface.BuildNavMesh());
    state.counters["reused"] = level.surface.LastBuildReused() ? 1 : 0;
}
BENCHMARK(BM_NavMeshRebuildUnchanged)->Unit(benchmark::kMillisecond);

// Gathering the colliders' triangles and links, the part of a build before Recast.
void BM_CollectGeometry(benchmark::State& state) {
    LevelScene level;
    std::vector<Vec3> v;
    std::vector<int> idx;
    std::vector<NavBox> boxes;
    std::vector<NavLinkSpec> links;
    for (auto _ : state) {
        v.clear();
        idx.clear();
        boxes.clear();
        links.clear();
        level.surface.CollectGeometry(v, idx, boxes, links);
        benchmark::DoNotOptimize(idx.data());
    }
    state.counters["triangles"] = static_cast<double>(idx.size() / 3);
    state.counters["boxes"] = static_cast<double>(boxes.size());
}
BENCHMARK(BM_CollectGeometry)->Unit(benchmark::kMillisecond);

// One frame of the crowd with the three opponents walking between bricks on the first stage
// and up the bridges; each picks its next target on arrival, as the opponents do.
void BM_CrowdUpdate3(benchmark::State& state) {
    LevelScene level;
    if (!level.surface.BuildNavMesh()) {
        state.SkipWithError(level.surface.LastError().c_str());
        return;
    }
    const std::vector<Vec3> targets = {{-6, 0, 2},  {5, 0, 22}, {0, 5, 36},  {-3, 0, 10}, {6, 0, 5},
                                       {-5, 5, 40}, {2, 0, 17}, {-7, 0, 22}, {5, 5, 45}};
    std::vector<NavAgent*> agents;
    std::vector<std::size_t> next;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = level.scene.CreateObject("Opponent");
        o.SetPosition({-4.0f + 4.0f * static_cast<float>(i), 0, 1.5f});
        NavAgent& a = o.AddComponent<NavAgent>();
        a.speed = 5.5f;
        a.acceleration = 40.0f;
        a.radius = 0.35f;
        a.autoTraverseOffMeshLink = true;
        agents.push_back(&a);
        next.push_back(static_cast<std::size_t>(i) * 3);
    }
    level.scene.FlushCreated();
    NavWorld& world = level.scene.GetOrAddSystem<NavWorld>();
    const float dt = 1.0f / 60.0f;
    auto drive = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            const Vec3 goal = targets[next[i] % targets.size()];
            if (!a.HasPath() && !a.PathPending()) a.SetDestination(goal);
            if (glm::distance(a.Object().Position(), a.Destination()) < 0.3f) {
                ++next[i];
                a.SetDestination(targets[next[i] % targets.size()]);
            }
        }
        world.Frame(level.scene, dt);
    };
    for (int i = 0; i < 300; ++i) drive();   // warm up: paths found, buffers at size
    const long long before = gAllocations.load();
    for (auto _ : state) drive();
    state.counters["allocs/update"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["agents"] = world.AgentsOnMesh();
}
BENCHMARK(BM_CrowdUpdate3)->Unit(benchmark::kMicrosecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
