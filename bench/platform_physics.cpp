// Physics queries and one world step in a scene shaped like a level: six stage floors, 150
// bridge steps, about 400 loose brick triggers on kinematic bodies and four racer capsules
// walking about; bricks leaving the world and coming back, and a racer's capsule turning
// trigger and solid again. Heap allocations (C++ and Bullet's own) are counted per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

constexpr float kStep = 0.02f;
constexpr int kFloors = 6;
constexpr float kFloorRise = 3.0f;
constexpr float kFloorSpacing = 22.0f;   // along Z, a bridge between each pair

struct LevelScene {
    LevelScene() {
        scene.FinishAssembly();
        SceneObject& level = scene.CreateObject("Level");
        for (int f = 0; f < kFloors; ++f) {
            SceneObject& floor = scene.CreateObject("Floor", &level);
            floor.SetTag("Ground");
            floor.SetPosition(Vec3(0.0f, f * kFloorRise - 0.5f, f * kFloorSpacing));
            floor.AddComponent<Collider>().SetBox(Vec3(16.0f, 1.0f, 16.0f));
            // 25 steps climbing to the next floor.
            for (int s = 0; s < 25; ++s) {
                SceneObject& step = scene.CreateObject("Step", &level);
                step.SetTag("BridgeStep");
                step.SetPosition(Vec3(6.0f, f * kFloorRise + 0.12f * s, f * kFloorSpacing + 8.0f + 0.24f * s));
                step.AddComponent<Collider>().SetBox(Vec3(1.2f, 0.12f, 0.24f));
            }
            // 67 bricks on points in rows, as a stage deals them.
            for (int b = 0; b < 67; ++b) {
                SceneObject& point = scene.CreateObject("BrickPoint", &floor);
                point.SetLocalPosition(Vec3(-6.0f + (b % 9) * 1.5f, 0.6f, -6.0f + (b / 9) * 1.5f));
                SceneObject& brick = scene.CreateObject("NewBrick", &point);
                brick.SetTag("NewBrick");
                Collider& c = brick.AddComponent<Collider>();
                c.SetBox(Vec3(0.4f, 0.15f, 0.25f), Vec3(0.0f, 0.075f, 0.0f));
                c.SetTrigger(true);
                brick.AddComponent<Rigidbody>().SetKinematic(true);
                bricks.push_back(&brick);
            }
        }
        for (int r = 0; r < 4; ++r) {
            SceneObject& racer = scene.CreateObject("Racer");
            racer.SetTag("Character");
            racer.SetPosition(Vec3(-3.0f + 2.0f * r, 0.0f, -3.0f));
            Collider& c = racer.AddComponent<Collider>();
            c.SetCapsule(0.3f, 1.6f, Vec3(0.0f, 0.8f, 0.0f));
            Rigidbody& rb = racer.AddComponent<Rigidbody>();
            rb.freezeRotation = true;
            racers.push_back(&rb);
            racerColliders.push_back(&c);
        }
        scene.FlushCreated();
        world = scene.GetSystem<PhysicsWorld>();
        for (int i = 0; i < 150; ++i) Step();   // settle: resting bricks fall asleep after 2 s
    }

    // Racers walk in circles through the bricks, as the drivers move them each step.
    void Step() {
        ++steps;
        for (std::size_t i = 0; i < racers.size(); ++i) {
            const float a = 0.05f * static_cast<float>(steps) + 1.57f * static_cast<float>(i);
            Rigidbody& rb = *racers[i];
            const Vec3 v = rb.Velocity();
            rb.SetVelocity(Vec3(0.0f, v.y, 0.0f));
            rb.MovePosition(rb.Position() + Vec3(std::cos(a), 0.0f, std::sin(a)) * (4.75f * kStep));
        }
        world->PhysicsStep(scene, kStep);
    }

    Scene scene;
    PhysicsWorld* world = nullptr;
    std::vector<Rigidbody*> racers;
    std::vector<Collider*> racerColliders;
    std::vector<SceneObject*> bricks;
    int steps = 0;
};

LevelScene& Level() {
    static LevelScene* level = new LevelScene();
    return *level;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    const double allocs = static_cast<double>(gAllocations.load() - before);
    state.counters["allocs/iter"] = benchmark::Counter(allocs / static_cast<double>(state.iterations()));
}

// The ground probe: 0.25 above a racer, 1.25 down, skipping its own capsule.
void BM_Raycast(benchmark::State& state) {
    LevelScene& level = Level();
    RaycastHit hit;
    std::size_t i = 0;
    int hits = 0;
    Physics::Raycast(level.scene, level.racers[0]->Position(), Vec3(0, -1, 0), 1.25f, hit);   // warm-up
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        const std::size_t r = i++ & 3u;
        const Vec3 origin = level.racers[r]->Position() + Vec3(0.0f, 0.25f, 0.0f);
        hits += Physics::Raycast(level.scene, origin, Vec3(0, -1, 0), 1.25f, hit, level.racerColliders[r]);
        benchmark::DoNotOptimize(hit);
    }
    ReportAllocations(state, before);
    state.counters["hit rate"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast);

// The forward probe: radius 0.2, 0.3 long, from 0.2 ahead of a racer's feet.
void BM_SphereCastAll(benchmark::State& state) {
    LevelScene& level = Level();
    const bool includeStart = state.range(0) != 0;
    const float radius = state.range(1) / 10.0f;
    const float length = state.range(2) / 10.0f;
    std::vector<RaycastHit> hits;
    hits.reserve(64);   // the caller's buffer, kept from query to query
    std::size_t i = 0;
    std::size_t total = 0;
    for (int w = 0; w < 8; ++w)
        Physics::SphereCastAll(level.scene, level.racers[w & 3]->Position(), radius, Vec3(0, 0, 1), length, hits,
                               includeStart);
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        const std::size_t r = i++ & 3u;
        const Vec3 forward(1.0f, 0.0f, 0.0f);
        const Vec3 origin = level.racers[r]->Position() + forward * 0.2f;
        total += static_cast<std::size_t>(Physics::SphereCastAll(level.scene, origin, radius, forward, length, hits,
                                                                 includeStart, level.racerColliders[r]));
        benchmark::DoNotOptimize(hits.data());
    }
    ReportAllocations(state, before);
    state.counters["hits"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}
// The forward probe, and the magnet's wider sweep that keeps what it starts in.
BENCHMARK(BM_SphereCastAll)->ArgNames({"start", "r10", "len10"})->Args({0, 2, 3})->Args({1, 15, 10});

void BM_WorldStep(benchmark::State& state) {
    LevelScene& level = Level();
    for (int i = 0; i < 20; ++i) level.Step();
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) level.Step();
    ReportAllocations(state, before);
    state.counters["bodies"] = static_cast<double>(level.world->BodyCount());
    state.counters["colliders"] = static_cast<double>(level.world->ColliderCount());
}
BENCHMARK(BM_WorldStep);

// 120 bricks taken by racers and laid again elsewhere, as the stages deal them: each leaves the
// world, moves to another point and comes back; then a step.
void BM_BricksLeaveAndReturn(benchmark::State& state) {
    LevelScene& level = Level();
    constexpr std::size_t kBricks = 120;
    const Vec3 shift(0.0f, 0.0f, 0.75f);
    auto cycle = [&](int round) {
        for (std::size_t i = 0; i < kBricks; ++i) level.bricks[i]->SetActive(false);
        for (std::size_t i = 0; i < kBricks; ++i) {
            SceneObject& b = *level.bricks[i];
            b.SetLocalPosition(round & 1 ? Vec3(0.0f) : shift);
            b.SetActive(true);
        }
        level.Step();
    };
    int round = 0;
    for (int i = 0; i < 4; ++i) cycle(round++);   // warm-up
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) cycle(round++);
    ReportAllocations(state, before);
    state.counters["bricks"] = kBricks;
    if (round & 1) cycle(round++);   // leave them where they were for the other runs
}
BENCHMARK(BM_BricksLeaveAndReturn)->Unit(benchmark::kMicrosecond);

// A racer knocked down: its capsule turns trigger for a step, then solid again.
void BM_ColliderTurnsTriggerAndBack(benchmark::State& state) {
    LevelScene& level = Level();
    Collider& capsule = *level.racerColliders[0];
    auto cycle = [&] {
        capsule.SetTrigger(true);
        level.Step();
        capsule.SetTrigger(false);
        level.Step();
    };
    for (int i = 0; i < 4; ++i) cycle();
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) cycle();
    ReportAllocations(state, before);
}
BENCHMARK(BM_ColliderTurnsTriggerAndBack)->Unit(benchmark::kMicrosecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
