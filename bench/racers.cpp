// The racers' per-step work on a real layout (assets/levels/1.json): four racers built by
// RacerFactory, the level by the level builder, its navigation mesh, the race running.
//   BM_ForwardProbe  - one racer's probe: the ground ray, the magnet's and fist's sweeps and
//                      the sweep ahead (CharacterController::CheckAllCollision), per racer.
//   BM_RaceStep      - one whole physics step of the race scene (drivers, characters, the
//                      physics world, frame work amortised), reported per racer.
// Heap allocations (C++ and Bullet's own) are counted per iteration after a warm-up of a few
// seconds of racing; the goal is none, and under 20 microseconds per racer per step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/boosters/BoosterManager.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/characters/CharacterController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/scene/RacerFactory.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "tests/support/services/RecordingVibration.h"

#include "bench/support/CountingAllocator.h"

namespace br {
namespace {

constexpr int kRacers = 4;

// The race scene: managers, four racers under their start objects, the layout, the mesh.
struct RaceScene {
    Scene scene;
    RecordingVibration vibration;
    SilentAudioBackend audio{false};
    GameManager* game = nullptr;
    Joystick* joystick = nullptr;
    std::vector<RacerParts> racers;
    Level* level = nullptr;
    NavMeshSurface* surface = nullptr;
    bool playing = true;

    explicit RaceScene(int layout) {
        Random::Seed(11);
        Services::SetVibration(&vibration);
        AudioBackend::Set(&audio);
        game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("DelayAction").AddComponent<DelayAction>();
        SceneObject& skinObject = scene.CreateObject("SkinManager");
        SkinManager& skins = skinObject.AddComponent<SkinManager>();
        for (int i = 0; i < 6; ++i) {
            SkinItem& item = scene.CreateObject("Color", &skinObject).AddComponent<SkinItem>();
            item.price = i == 0 ? 0 : 100;
            skins.color.skinItems.push_back(&item);
        }
        scene.CreateObject("Settings").AddComponent<Settings>();
        SceneObject& soundObject = scene.CreateObject("Sounds");
        soundObject.AddComponent<SoundsManager>().soundPlayer = &soundObject.AddComponent<AudioPlayer>();
        scene.CreateObject("Vibration").AddComponent<VibrationManager>();
        scene.CreateObject("NewBrickManager").AddComponent<NewBrickManager>().newBrickPrefab =
            BrickTemplates::LooseBrick();
        scene.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
        joystick = &scene.CreateObject("Joystick").AddComponent<Joystick>();

        RacerFactory factory(scene, RacerConfig{});
        CameraParts camera = factory.BuildCamera(nullptr);
        for (int slot = 0; slot < kRacers; ++slot) {
            SceneObject& start = scene.CreateObject("Start" + std::to_string(slot));
            start.SetPosition(kRacerStartPoints[static_cast<std::size_t>(slot)]);
            racers.push_back(slot == 0 ? factory.BuildPlayer(start, joystick, camera.controller)
                                       : factory.BuildOpponent(start, slot));
        }
        std::string error;
        const std::string file =
            (std::filesystem::path(BR_SOURCE_ASSET_DIR) / "levels" / (std::to_string(layout) + ".json")).string();
        level = LevelBuilder::BuildFile(scene, file, "levels/" + std::to_string(layout) + ".json",
                                        &scene.CreateObject("LevelParent"), LevelBuildOptions{}, error);
        if (!level) throw std::runtime_error(error);
        surface = &scene.CreateObject("NavMeshSurface").AddComponent<NavMeshSurface>();

        scene.FinishAssembly();
        scene.Tick(0.0f);
        for (int slot = 0; slot < kRacers; ++slot)
            racers[static_cast<std::size_t>(slot)].character->SetColorNumber(slot);
        static constexpr int kCoins[5] = {100, 150, 200, 250, 300};
        level->Init(
            kCoins, [](int) {}, [this] { surface->BuildNavMesh(); }, false);
        surface->BuildNavMesh();
        for (int slot = 0; slot < kRacers; ++slot) InitRacer(slot);
        joystick->SetScriptedInput({0.3f, 1.0f});
    }
    ~RaceScene() {
        Services::SetVibration(nullptr);
        AudioBackend::Set(nullptr);
    }

    void InitRacer(int slot) {
        CharacterController& c = *racers[static_cast<std::size_t>(slot)].character;
        c.Init(
            slot, [this](CharacterController&) { playing = false; }, [this] { return playing; },
            [this](CharacterController& r) {
                level->SetActiveAllBricks(r.colorNumber(), false);
                if (r.stageNumber() < level->stageCount())
                    level->SetActiveBricks(r.stageNumber(), r.colorNumber(), true);
            },
            [](CharacterController&) {},
            [this](CharacterController& r, bool fell) {
                if (r.stageNumber() < level->stageCount()) level->SetNewBrick(r.stageNumber(), r.colorNumber(), fell);
            },
            [this](int stage) { return level->GetNeutralBrickParent(std::min(stage, level->stageCount() - 1)); },
            slot == 0);
        level->SetActiveAllBricks(slot, false);
        level->SetActiveBricks(0, slot, true);
        if (NonPlayerCharacter* npc = racers[static_cast<std::size_t>(slot)].nonPlayer) {
            npc->Init(
                [this, slot](int stage, Vec3 p) -> SceneObject* {
                    NewBrick* b = level->GetNewBrickPosition(stage, slot, p);
                    return b ? &b->Object() : nullptr;
                },
                [this, slot](int stage) -> SceneObject* {
                    BridgeStep* s = level->GetLastChangeableStep(stage, slot);
                    return s ? &s->Object() : nullptr;
                },
                [this, slot](int stage) { return level->GetNumberOfNewBricks(stage, slot); });
        }
    }

    void Race(float seconds) {
        const int steps = static_cast<int>(seconds / Time::kPhysicsStep);
        for (int i = 0; i < steps; ++i) scene.Tick(Time::kPhysicsStep);
    }
};

void Report(benchmark::State& state, std::uint64_t allocations, double perIteration) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["racers/iter"] = perIteration;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * perIteration));
}

// One racer's probe, the four in turn, as the drivers call it once per step each.
void BM_ForwardProbe(benchmark::State& state) {
    RaceScene race(static_cast<int>(state.range(0)));
    race.Race(3.0f);
    for (RacerParts& r : race.racers) r.boosterManager->SetBooster(BoosterType::Magnet);
    race.racers[1].boosterManager->SetBooster(BoosterType::Fist);
    for (int i = 0; i < 50; ++i)
        for (RacerParts& r : race.racers) r.character->CheckAllCollision();
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        for (RacerParts& r : race.racers) benchmark::DoNotOptimize(r.character->CheckAllCollision());
    }
    Report(state, gAllocations.load() - before, kRacers);
}
BENCHMARK(BM_ForwardProbe)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The whole race scene one physics step at a time (the four racers walking, collecting and
// building, the physics world and the navigation crowd).
void BM_RaceStep(benchmark::State& state) {
    RaceScene race(static_cast<int>(state.range(0)));
    race.Race(5.0f);
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        if (!race.playing) {   // someone reached the last stage: race on from where they are
            state.PauseTiming();
            race.playing = true;
            state.ResumeTiming();
        }
        race.scene.Tick(Time::kPhysicsStep);
    }
    Report(state, gAllocations.load() - before, kRacers);
}
BENCHMARK(BM_RaceStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}   // namespace
}   // namespace br

BENCHMARK_MAIN();
