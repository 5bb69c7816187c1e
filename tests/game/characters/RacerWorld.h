#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/appearance/SkinManager.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/FistBooster.h"
#include "game/boosters/MagnetBooster.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/BrickTemplates.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/characters/AgentLinkMover.h"
#include "game/characters/CameraController.h"
#include "game/characters/CharacterAnimationController.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterSoundController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/characters/Player.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/level/BridgeController.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/level/Stage.h"
#include "game/persistence/GameData.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/scene/RacerFactory.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {

// A small level in the layout format, as the level builder makes real layouts: stages of one
// floor each, climbing along +z, four bridges per stage (rise 0.2, depth 0.5), brick points
// along the front of each floor, and the last stage with podium and coin grounds.
//
//   stage k floor: x [-8, 8], z from FloorFront(k) 10 long, y = k * steps * rise
//   its bridges:   from its back edge at x = -6, -2, 2, 6, `steps` steps, to stage k + 1
// With the default 10 steps: stage 0 z [-4, 6] at y 0, stage 1 z [11, 21] at y 2.
struct FixtureLevel {
    static constexpr float kRise = 0.2f;
    static constexpr float kDepth = 0.5f;
    static constexpr std::array<float, 4> kBridgeX{-6.0f, -2.0f, 2.0f, 6.0f};

    static float FloorY(int stage, int steps) { return static_cast<float>(stage) * static_cast<float>(steps) * kRise; }
    // Each floor is 10 long and the bridges between floors `steps` × depth.
    static float FloorFront(int stage, int steps = 10) {
        return static_cast<float>(stage) * (10.0f + static_cast<float>(steps) * kDepth) - 4.0f;
    }
    static float FloorBack(int stage, int steps = 10) { return FloorFront(stage, steps) + 10.0f; }

    static LevelLayout Make(int stages = 2, int steps = 10, int pointsPerStage = 8) {
        LevelLayout l;
        l.layout = 1;
        l.name = "fixture";
        for (int k = 0; k < stages; ++k) {
            StageLayout s;
            const float y = FloorY(k, steps);
            s.floors.push_back({{-8.0f, FloorFront(k, steps)}, {8.0f, FloorBack(k, steps)}, y, 1.0f});
            for (int p = 0; p < pointsPerStage; ++p)
                s.brickPoints.push_back({-7.0f + 2.0f * static_cast<float>(p % 8), y,
                                         FloorBack(k, steps) - 1.0f - static_cast<float>(p / 8)});
            for (float x : kBridgeX) {
                BridgeLayout b;
                b.start = {x, y, FloorBack(k, steps)};
                b.steps = steps;
                b.rise = kRise;
                b.depth = kDepth;
                s.bridges.push_back(b);
            }
            l.stages.push_back(std::move(s));
        }
        const float top = FloorY(stages, steps);
        const float front = FloorFront(stages, steps);
        LastStageLayout& last = l.lastStage;
        last.floor = {{-8.0f, front}, {8.0f, front + 10.0f}, top, 1.0f};
        last.podium = {Vec3{0.0f, top, front + 7.0f}, Vec3{-2.0f, top, front + 7.0f}, Vec3{2.0f, top, front + 7.0f}};
        float z = front + 10.0f, y = top;
        for (int g = 0; g < kCoinGroundCount; ++g) {
            CoinGroundLayout c;
            c.bridge.start = {0.0f, y, z};
            c.bridge.steps = 5;
            c.bridge.rise = kRise;
            c.bridge.depth = kDepth;
            const float len = 5.0f * kDepth;
            y += 5.0f * kRise;
            c.floor = {{-2.0f, z + len}, {2.0f, z + len + 3.0f}, y, 1.0f};
            c.items = 2;
            z += len + 3.0f;
            last.coinGrounds.push_back(c);
        }
        return l;
    }
};

struct RacerWorldOptions {
    bool player = true;
    int opponents = 0;   // slots 1.. up to 3
    std::uint64_t seed = 7;
    bool camera = true;
    std::function<void(class RacerWorld&)> beforeAssembly;   // set editor fields (upgrade tables...)

    static RacerWorldOptions Racers(bool withPlayer, int opponentCount) {
        RacerWorldOptions o;
        o.player = withPlayer;
        o.opponents = opponentCount;
        return o;
    }
};

// The real game scene (GameSceneFixture) without its level manager, around a fixture (or
// real) layout built by the level builder under the scene's level parent, with the racers the
// test asks for. The test plays the race's part: it hands the racers their callbacks and can
// stop the race. One Step is one physics step.
class RacerWorld : public GameSceneFixture {
public:
    using Options = RacerWorldOptions;

    struct Log {
        std::vector<int> lastStage;                  // slots, in call order
        std::vector<int> changeStage;                // slots
        std::vector<int> changeStageTo;              // the new stage numbers
        std::vector<int> deaths;                     // slots
        std::vector<std::pair<int, bool>> removed;   // slot, fell
        std::vector<std::string> order;              // "death 0", "stage 0 -> 1", in call order
    };

    explicit RacerWorld(const LevelLayout& layout, Options racerOptions = {}) : _options(std::move(racerOptions)) {
        frame = Time::kPhysicsStep;
        options.seed = _options.seed;
        options.levelManager = false;
        options.player = _options.player;
        options.opponents = _options.opponents;
        options.camera = _options.camera;
        const GameSceneRefs& refs = Assemble().Refs();
        camera = refs.racers.camera;
        starts = refs.racers.starts;
        for (const RacerParts& r : refs.racers.racers)
            if (r.character) racers.push_back(r);
        bricks = GetScene().FindComponent<NewBrickManager>(true);
        levelParent = refs.flow.levelParent;
        surface = refs.flow.navMeshSurface;
        std::string error;
        level = LevelBuilder::Build(GetScene(), layout, levelParent, LevelBuildOptions{}, error, "fixture");
        EXPECT_NE(level, nullptr) << error;
        if (_options.beforeAssembly) _options.beforeAssembly(*this);
    }

    // Creation handlers, the first frame (starts, the settings' announcement), the level's
    // set-up, the navigation mesh, then every racer's Init with the test's race callbacks:
    // the order the level manager follows.
    void Start() {
        GameSceneFixture::Start();
        session->Step(0.0f);
        for (std::size_t i = 0; i < racers.size(); ++i) racers[i].character->SetColorNumber(Slot(i));
        static constexpr std::array<int, 5> kCoins{100, 150, 200, 250, 300};
        level->Init(
            kCoins, [this](int amount) { rewards.push_back(amount); }, [this] { BuildNavMesh(); }, false);
        BuildNavMesh();
        for (std::size_t i = 0; i < racers.size(); ++i) InitRacer(i);
        for (std::size_t i = 0; i < racers.size(); ++i)
            if (NonPlayerCharacter* npc = racers[i].nonPlayer) InitOpponent(*npc, Slot(i));
        vibration.Clear();
        audio.Clear();
    }

    void BuildNavMesh() {
        ++navMeshBuilds;
        surface->BuildNavMesh();
    }

    using GameSceneFixture::Step;

    RacerParts& Racer(int slot) {
        for (std::size_t i = 0; i < racers.size(); ++i)
            if (Slot(i) == slot) return racers[i];
        ADD_FAILURE() << "no racer in slot " << slot;
        return racers.front();
    }
    RacerParts& PlayerParts() { return Racer(0); }
    CharacterController& PlayerCharacter() { return *Racer(0).character; }

    // Puts a racer somewhere at once (object and body), facing +z.
    void Place(int slot, Vec3 position, float yawDegrees = 0.0f) {
        GameSceneFixture::Place(Racer(slot), position, yawDegrees);
    }

    // A loose brick lying at `position` (a resting trigger, as on a brick point).
    NewBrick* LayBrick(Vec3 position, int colour, bool kinematic = true) {
        return bricks->SetNewBrick(level->GetNeutralBrickParent(0), position, colour, kinematic);
    }

    Stage& StageAt(int stage) { return *level->stages()[static_cast<std::size_t>(stage)]; }
    BridgeController& Bridge(int stage, int index) {
        SceneObject* parent = StageAt(stage).bridgesParent;
        return *parent->Child(static_cast<std::size_t>(index))->GetComponent<BridgeController>();
    }
    BridgeStep& Step(int stage, int bridge, int step) {
        SceneObject* steps = Bridge(stage, bridge).bridgeStepParent;
        return *steps->Child(static_cast<std::size_t>(step))->GetComponent<BridgeStep>();
    }
    // Loose bricks of a colour lying anywhere in the level (on points or scattered).
    int LooseBricks(int colour) const {
        int n = 0;
        for (NewBrick* b : session->GetScene().FindComponents<NewBrick>())
            if (b->Object().ActiveInHierarchy() && b->brickNumber() == colour && b->Object().IsChildOf(*levelParent))
                ++n;
        return n;
    }

    NewBrickManager* bricks = nullptr;
    CameraParts camera;
    std::array<SceneObject*, 4> starts{};
    std::vector<RacerParts> racers;
    SceneObject* levelParent = nullptr;
    Level* level = nullptr;
    NavMeshSurface* surface = nullptr;

    bool playing = true;   // what onCanMove answers
    Log log;
    std::vector<int> rewards;
    int navMeshBuilds = 0;

private:
    int Slot(std::size_t index) const {
        return _options.player ? static_cast<int>(index) : static_cast<int>(index) + 1;
    }

    void InitRacer(std::size_t index) {
        CharacterController& c = *racers[index].character;
        const int slot = Slot(index);
        c.Init(
            slot, [this](CharacterController& r) { log.lastStage.push_back(r.colorNumber()); },
            [this] { return playing; },
            [this](CharacterController& r) {
                log.changeStage.push_back(r.colorNumber());
                log.changeStageTo.push_back(r.stageNumber());
                log.order.push_back("stage " + std::to_string(r.colorNumber()) + " -> " +
                                    std::to_string(r.stageNumber()));
                level->SetActiveAllBricks(r.colorNumber(), false);
                if (r.stageNumber() < level->stageCount())
                    level->SetActiveBricks(r.stageNumber(), r.colorNumber(), true);
            },
            [this](CharacterController& r) {
                log.deaths.push_back(r.colorNumber());
                log.order.push_back("death " + std::to_string(r.colorNumber()));
            },
            [this](CharacterController& r, bool fell) {
                log.removed.emplace_back(r.colorNumber(), fell);
                if (r.stageNumber() < level->stageCount()) level->SetNewBrick(r.stageNumber(), r.colorNumber(), fell);
            },
            [this](int stage) { return level->GetNeutralBrickParent(std::min(stage, level->stageCount() - 1)); },
            slot == 0);
        level->SetActiveAllBricks(slot, false);
        level->SetActiveBricks(0, slot, true);
    }

    void InitOpponent(NonPlayerCharacter& npc, int slot) {
        npc.Init(
            [this, slot](int stage, Vec3 position) -> SceneObject* {
                NewBrick* b = level->GetNewBrickPosition(stage, slot, position);
                return b ? &b->Object() : nullptr;
            },
            [this, slot](int stage) -> SceneObject* {
                BridgeStep* s = level->GetLastChangeableStep(stage, slot);
                return s ? &s->Object() : nullptr;
            },
            [this, slot](int stage) { return level->GetNumberOfNewBricks(stage, slot); });
    }

    Options _options;
};

}   // namespace br::test
