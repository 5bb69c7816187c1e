// Loose bricks handed out and taken back the way a race does it: a stage of 120 brick points
// with a brick each; racers collect bricks and the stage lays fresh ones, a level reset pools
// them all and the next level lays them again, and scattered columns fall as solid bodies.
// Heap allocations (C++ and Bullet's own) are counted per iteration after a warm-up round;
// the goal is none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

constexpr int kPoints = 120;
constexpr float kFrame = 1.0f / 60.0f;

// The game scene's pieces the loose bricks touch: bus, skins (colours for the slots), the
// brick manager with the real template, and one stage floor with its brick points.
struct BrickStage {
    Scene scene;
    GameManager* game = nullptr;
    NewBrickManager* manager = nullptr;
    SceneObject* level = nullptr;
    SceneObject* neutralParent = nullptr;
    std::vector<SceneObject*> points;
    std::vector<NewBrick*> lying;

    BrickStage() {
        Random::Seed(7);
        game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        SceneObject& skinObject = scene.CreateObject("SkinManager");
        SkinManager& skins = skinObject.AddComponent<SkinManager>();
        for (int i = 0; i < 6; ++i) {
            SkinItem& item = scene.CreateObject("Color", &skinObject).AddComponent<SkinItem>();
            item.price = i == 0 ? 0 : 100;
            skins.color.skinItems.push_back(&item);
        }
        SceneObject& managerObject = scene.CreateObject("NewBrickManager");
        manager = &managerObject.AddComponent<NewBrickManager>();
        manager->newBrickPrefab = BrickTemplates::LooseBrick();
        scene.FinishAssembly();
        scene.Tick(kFrame);   // the first Reset and LoadLevel

        level = &scene.CreateObject("Level");
        SceneObject& floor = scene.CreateObject("Floor", level);
        floor.SetTag("Ground");
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Collider>().SetBox({40.0f, 1.0f, 40.0f});
        neutralParent = &scene.CreateObject("NeutralBricks", level);
        SceneObject& pointsParent = scene.CreateObject("BrickPoints", level);
        for (int i = 0; i < kPoints; ++i) {
            SceneObject& p = scene.CreateObject("Point", &pointsParent);
            p.SetPosition({static_cast<float>(i % 12) * 1.5f - 8.0f, 0.0f, static_cast<float>(i / 12) * 1.5f - 7.0f});
            points.push_back(&p);
        }
        lying.assign(points.size(), nullptr);
        LayAll();
        scene.Tick(kFrame);
    }

    void LayAll() {
        for (std::size_t i = 0; i < points.size(); ++i)
            lying[i] = manager->SetNewBrick(points[i], points[i]->Position(), static_cast<int>(i % 4), true);
    }
    // Every brick collected and replaced on its point, as racers and the stage do.
    void CollectAndRelay() {
        for (std::size_t i = 0; i < points.size(); ++i) {
            lying[i]->Reset();
            lying[i] = manager->SetNewBrick(points[i], points[i]->Position(), static_cast<int>(i % 4), true);
        }
    }
};

void Report(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["bricks"] = kPoints;
}

void BM_CollectAndRelayLooseBricks(benchmark::State& state) {
    BrickStage stage;
    stage.CollectAndRelay();   // warm-up: every buffer at its working size
    stage.scene.Tick(kFrame);
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        stage.CollectAndRelay();
        stage.scene.Tick(kFrame);
    }
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_CollectAndRelayLooseBricks)->Unit(benchmark::kMicrosecond);

void BM_ResetEventThenLayTheLevelAgain(benchmark::State& state) {
    BrickStage stage;
    stage.game->gameEvent.InvokeEvent(GameEventType::Reset);
    stage.LayAll();
    stage.scene.Tick(kFrame);
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        stage.game->gameEvent.InvokeEvent(GameEventType::Reset);
        stage.LayAll();
        stage.scene.Tick(kFrame);
    }
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_ResetEventThenLayTheLevelAgain)->Unit(benchmark::kMicrosecond);

// A column of 20 scattered as neutral solid bricks, left to fall for a few frames, then
// collected and the spent bricks laid again.
void BM_ScatterNeutralBricks(benchmark::State& state) {
    BrickStage stage;
    std::vector<NewBrick*> scattered;
    scattered.reserve(20);
    auto scatter = [&] {
        for (int i = 0; i < 20; ++i)
            scattered.push_back(
                stage.manager->SetNewBrick(stage.neutralParent, {0.0f, 1.0f + 0.2f * i, 0.0f}, -1, false));
        for (int f = 0; f < 4; ++f) stage.scene.Tick(kFrame);
        for (NewBrick* b : scattered) b->Reset();
        scattered.clear();
        stage.scene.Tick(kFrame);
    };
    scatter();
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) scatter();
    Report(state, gAllocations.load() - before);
}
BENCHMARK(BM_ScatterNeutralBricks)->Unit(benchmark::kMicrosecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
