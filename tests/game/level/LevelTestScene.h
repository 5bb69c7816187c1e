/*
 * Builds a complete small level in code for the level tests and keeps pointers to its parts, so a
 * test can compare what the game code did with what was built. The constructor assembles the
 * surrounding game scene without level manager, player, opponents or camera and hangs the level
 * below the scene's level parent. A test then calls Create to start the scene and Init to hand the
 * level its coin amounts and callbacks. Those callbacks write to `rewards` and `navMeshBuilds`,
 * where the test reads the outcome. Plain objects are mixed in among the stages, steps, bridges
 * and floors to show that the level skips them.
 */
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/GroundColorSelector.h"
#include "game/appearance/SkinManager.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/flow/GameManager.h"
#include "game/level/BrickGate.h"
#include "game/level/BrickGateManager.h"
#include "game/level/BridgeController.h"
#include "game/level/BridgeStep.h"
#include "game/level/CoinGround.h"
#include "game/level/CoinGroundManager.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/level/StageGround.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/resources/ResourcesManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {

// A small level built in code the way the layouts are: a Level root with its gate manager,
// stages (brick points, bridges with steps, floors, a neutral-brick parent, a wall place) and
// a last stage with a podium and five coin grounds, each over its own bridge, the last with
// a chest. Around it the real game scene (GameSceneFixture) without its level manager and
// racers: the test plays the level manager.
struct LevelTestStage {
    // Laid out in rows of six, so the default 8 makes one full row and a second row of two.
    int brickPoints = 8;
    std::vector<int> bridges{10, 10, 10};   // steps per bridge
    // Also the number of BrickGate objects put under the stage; by default there are none.
    int gates = 0;
};
// By default two stages: 8 points with three bridges of ten steps, then 5 points with two bridges
// of six. It stays outside LevelTestScene because the constructor's `Spec spec = {}` needs these
// member defaults, and a nested struct's defaults are not usable before the enclosing class is
// complete.
struct LevelTestSpec {
    std::vector<LevelTestStage> stages{LevelTestStage{}, LevelTestStage{5, {6, 6}, 0}};
    int coinGroundItems = 3;
    int coinGroundSteps = 3;
};

// Call order is constructor, Create, Init. The raw pointers it hands out refer to objects living
// in the scene, so they are valid no longer than this fixture.
class LevelTestScene : public GameSceneFixture {
public:
    using StageSpec = LevelTestStage;
    using Spec = LevelTestSpec;

    // What a test needs of one bridge; `steps` runs from the lowest step up and leaves out the
    // marker object.
    struct BridgeParts {
        BridgeController* bridge = nullptr;
        MeshRenderer* body = nullptr;
        std::vector<BridgeStep*> steps;
    };
    // The parts of one stage as built, kept apart from the lists the Stage makes for itself so the
    // two can be compared.
    struct StageParts {
        SceneObject* root = nullptr;
        Stage* stage = nullptr;
        std::vector<SceneObject*> points;   // in child order
        std::vector<BridgeParts> bridges;
        // Only the two floors with a StageGround; the "Edge" object beside them is not listed.
        std::vector<StageGround*> grounds;
        SceneObject* neutral = nullptr;
        SceneObject* walls = nullptr;
    };

    // One amount per coin ground, first to last. Its size also sets how many coin grounds are
    // built, so the two cannot drift apart.
    static constexpr std::array<int, 5> kCoins{100, 150, 200, 250, 300};

    // The options must be set before Assemble, which builds the scene from them. The level is
    // added afterwards but still before Start, so its components start together with the rest of
    // the scene.
    explicit LevelTestScene(Spec spec = {}, std::uint64_t seed = 1) : _spec(std::move(spec)) {
        options.seed = seed;
        options.levelManager = false;
        options.player = false;
        options.opponents = 0;
        options.camera = false;
        const GameSceneRefs& refs = Assemble().Refs();
        bricks = GetScene().FindComponent<NewBrickManager>(true);
        BuildLevel(*refs.flow.levelParent);
    }

    // Runs every creation step, then one frame so the settings announce sound and vibration.
    void Create() {
        // The zero-length frame lets start-up work run without moving time on. Sounds and
        // vibrations it caused are then cleared, so a test counts just its own.
        Start();
        StepFrame(0.0f);
        vibration.Clear();
        audio.Clear();
    }

    // Level.Init as the level manager calls it; rewards go to `rewards`.
    void Init(bool hasWall = false) {
        // The callbacks capture `this`, so the level must not call them once the fixture is gone.
        // No mesh is made here: the build callback just counts its calls, which is how a test sees
        // when and how often the level builds.
        level->Init(
            kCoins, [this](int amount) { rewards.push_back(amount); }, [this] { ++navMeshBuilds; }, hasWall);
    }

    // The loose brick lying on a point, or null.
    static NewBrick* BrickOn(const SceneObject& point) {
        // Looks at the first child alone, so a point whose first child is something else also
        // gives null.
        return point.ChildCount() > 0 ? point.Child(0)->GetComponent<NewBrick>() : nullptr;
    }
    // Collects the brick on a point the way a racer does.
    static void Collect(SceneObject& point) {
        // An empty point is left as it is, so collecting twice does no harm.
        if (NewBrick* brick = BrickOn(point)) brick->Reset();
    }
    // A neutral brick scattered on a stage at `position`.
    NewBrick* ScatterNeutral(const StageParts& stage, Vec3 position) {
        // The number -1 stands for no slot, matching the negative case in SlotMaterial.
        return bricks->SetNewBrick(stage.neutral, position, -1, false);
    }

    // The colour material a selector of this slot shows.
    std::shared_ptr<Material> SlotMaterial(int slot) const {
        // A negative slot goes to the material lookup unchanged, as no skin belongs to it. Other
        // slots are first turned into the colour skin number chosen for them, so slot 2 need not
        // show material 2.
        return ResourcesManager::GetMaterial(slot < 0 ? slot : skins->GetColorSkinNumber(SkinType::Color, slot));
    }

    NewBrickManager* bricks = nullptr;

    // Set by BuildLevel in the constructor, so these are ready before Create is called.
    SceneObject* levelRoot = nullptr;
    Level* level = nullptr;
    BrickGateManager* gateManager = nullptr;
    // The gates of all stages in one list, in stage order.
    std::vector<BrickGate*> gates;
    std::vector<StageParts> stages;
    LastStage* lastStage = nullptr;
    // First place first, the order in which GetStepPositions is expected to report them.
    std::vector<SceneObject*> podium;
    std::vector<SceneObject*> effects;
    // Shared by the body of every bridge built here, so a test can tell by pointer whether a
    // bridge still wears it.
    std::shared_ptr<Material> bridgeBodyMaterial = std::make_shared<Material>("BridgeBody", Color(0.4f, 0.3f, 0.2f));
    // A short silent clip. The coin grounds keep a pointer to this member, so the fixture has to
    // stay where it is while they are in use.
    AudioClip chestSound{"chest", std::vector<float>(441, 0.0f)};

    std::vector<int> rewards;
    // Calls of the build callback passed in Init, not meshes.
    int navMeshBuilds = 0;

private:
    void BuildLevel(SceneObject& parent) {
        levelRoot = &GetScene().CreateObject("Level", &parent);
        level = &levelRoot->AddComponent<Level>();
        gateManager = &levelRoot->AddComponent<BrickGateManager>();
        level->brickGateManager = gateManager;
        // The tag is set on the template, so a test can find the key the level makes from it.
        level->chestKeyPrefab = Template("ChestKey", [](SceneObject& root) { root.SetTag("ChestKey"); });

        SceneObject& stagesParent = GetScene().CreateObject("Stages", levelRoot);
        level->stagesParent = &stagesParent;
        float z = 0.0f;
        for (std::size_t i = 0; i < _spec.stages.size(); ++i) {
            stages.push_back(BuildStage(stagesParent, _spec.stages[i], z));
            // Not a stage: the level skips it.
            if (i == 0) GetScene().CreateObject("Decoration", &stagesParent);
            // Stages stand 20 apart and rise by a quarter of that: with the default two, they are
            // at z 0 and 20, y 0 and 5.
            z += 20.0f;
        }
        // After the loop z is 20 times the stage count, so the last stage follows at the same
        // spacing: z 40, y 10 for two stages.
        BuildLastStage(z);
    }

    // Creates the objects and fills in both the Stage's own fields and the returned parts. Only
    // the parents are given to the Stage, which has to find its bridges, points and floors among
    // their children.
    StageParts BuildStage(SceneObject& parent, const StageSpec& spec, float z) {
        StageParts parts;
        parts.root = &GetScene().CreateObject("Stage", &parent);
        parts.root->SetPosition({0.0f, z * 0.25f, z});
        parts.stage = &parts.root->AddComponent<Stage>();
        Stage& stage = *parts.stage;

        stage.bridgesParent = &GetScene().CreateObject("Bridges", parts.root);
        for (std::size_t b = 0; b < spec.bridges.size(); ++b) {
            parts.bridges.push_back(BuildBridge(*stage.bridgesParent, spec.bridges[b]));
            // Side by side, 4 apart: the first three bridges stand at x -4, 0 and 4.
            parts.bridges.back().bridge->Object().SetLocalPosition({-4.0f + 4.0f * static_cast<float>(b), 0.0f, 8.0f});
        }
        GetScene().CreateObject("Railing", stage.bridgesParent);   // no BridgeController: skipped

        stage.brickPointsParent = &GetScene().CreateObject("BrickPoints", parts.root);
        for (int p = 0; p < spec.brickPoints; ++p) {
            SceneObject& point = GetScene().CreateObject("Point" + std::to_string(p), stage.brickPointsParent);
            // Six to a row: point 7 has column 1 and row 1, which gives x = 1 - 2.5 = -1.5 and z =
            // 1 + 1 = 2.
            point.SetLocalPosition({static_cast<float>(p % 6) - 2.5f, 0.0f, static_cast<float>(p / 6) + 1.0f});
            parts.points.push_back(&point);
        }

        stage.groundsParent = &GetScene().CreateObject("Grounds", parts.root);
        for (int g = 0; g < 2; ++g) {
            SceneObject& floor = GetScene().CreateObject("Floor", stage.groundsParent);
            floor.SetTag("Ground");
            parts.grounds.push_back(&floor.AddComponent<StageGround>());
        }
        // Has neither the ground tag nor a StageGround, so the stage must pass over it when it
        // numbers its floors.
        GetScene().CreateObject("Edge", stage.groundsParent);

        parts.neutral = &GetScene().CreateObject("NeutralBricks", parts.root);
        stage.neutralBrickParent = parts.neutral;
        parts.walls = &GetScene().CreateObject("Walls", parts.root);
        stage.wallsParent = parts.walls;
        stage.wallPrefab = Template("Wall", [](SceneObject& root) {
            MeshRenderer& renderer = root.AddComponent<MeshRenderer>();
            renderer.mesh = MeshDesc::Primitive(PrimitiveMesh::Box, {10.0f, 1.2f, 0.2f});
        });

        // The gates hang directly below the stage root, and nothing here hands them to the gate
        // manager.
        for (int g = 0; g < spec.gates; ++g) {
            SceneObject& gateObject = GetScene().CreateObject("Gate", parts.root);
            gateObject.SetTag("BrickGate");
            BrickGate& gate = gateObject.AddComponent<BrickGate>();
            gate.positiveGateObject = &GetScene().CreateObject("Positive", &gateObject);
            gate.negativeGateObject = &GetScene().CreateObject("Negative", &gateObject);
            gate.text = &GetScene().CreateObject("Label", &gateObject).AddComponent<UiText>();
            gates.push_back(&gate);
        }
        return parts;
    }

    // Serves both the stages and the coin grounds, so the two kinds of bridge have the same
    // structure.
    BridgeParts BuildBridge(SceneObject& parent, int steps) {
        BridgeParts parts;
        SceneObject& root = GetScene().CreateObject("Bridge", &parent);
        parts.bridge = &root.AddComponent<BridgeController>();
        SceneObject& body = GetScene().CreateObject("Body", &root);
        parts.body = &body.AddComponent<MeshRenderer>();
        parts.body->materials = {bridgeBodyMaterial};
        parts.bridge->meshRenderers = {parts.body};
        SceneObject& stepParent = GetScene().CreateObject("Steps", &root);
        parts.bridge->bridgeStepParent = &stepParent;
        for (int s = 0; s < steps; ++s) {
            SceneObject& stepRoot = GetScene().CreateObject("Step" + std::to_string(s), &stepParent);
            stepRoot.SetTag("BridgeStep");
            // The offsets repeat the height and depth of the scale below, so consecutive steps
            // climb without gaps or overlap; step 9 sits at y 2.25 and z 4.5.
            stepRoot.SetLocalPosition({0.0f, 0.25f * static_cast<float>(s), 0.5f * static_cast<float>(s)});
            stepRoot.SetLocalScale({1.6f, 0.25f, 0.5f});
            BridgeStep& step = stepRoot.AddComponent<BridgeStep>();
            // A separate child from the step itself, so the visible part can be switched without
            // switching off the step's components.
            step.stepObject = &GetScene().CreateObject("Visible", &stepRoot);
            step.colorSelector = &stepRoot.AddComponent<ColorSelector>();
            step.stepPrefab = Template("StepModel", [](SceneObject& model) {
                model.AddComponent<MeshRenderer>().mesh = MeshDesc::Primitive(PrimitiveMesh::Box);
            });
            parts.steps.push_back(&step);
            // Placed after the first step, so child index and step index differ from then on: step
            // 1 is child 2.
            if (s == 0) GetScene().CreateObject("Marker", &stepParent);   // not a step: skipped
        }
        return parts;
    }

    // Fills in the podium, the effects and the prefab for the coin grounds, and links the stage to
    // the level; no bricks or gates belong here.
    void BuildLastStage(float z) {
        SceneObject& root = GetScene().CreateObject("LastStage", levelRoot);
        root.SetTag("LastStage");
        root.SetPosition({0.0f, z * 0.25f, z});
        lastStage = &root.AddComponent<LastStage>();
        level->lastStage = lastStage;
        for (int i = 0; i < 3; ++i) {
            SceneObject& point = GetScene().CreateObject("Podium" + std::to_string(i), &root);
            // Index 0 is first place and the highest: y is 1.5, 1.0 and 0.5, at x -2, 0 and 2.
            point.SetLocalPosition({static_cast<float>(i) * 2.0f - 2.0f, 0.5f * static_cast<float>(3 - i), 4.0f});
            podium.push_back(&point);
        }
        for (int i = 0; i < 2; ++i) {
            SceneObject& point = GetScene().CreateObject("Effect" + std::to_string(i), &root);
            // Off from the start, so a test can see whether the level turned them on.
            point.SetActive(false);
            effects.push_back(&point);
        }
        lastStage->steps = podium;
        lastStage->particles = effects;
        lastStage->stepPrefab = Template("PodiumStep", [](SceneObject& model) {
            // Two distinct materials, so a test can tell which of the two slots was changed.
            MeshRenderer& r = model.AddComponent<MeshRenderer>();
            r.materials = {std::make_shared<Material>("PodiumTop"), std::make_shared<Material>("PodiumSide")};
        });
        lastStage->particlePrefab = Template("Confetti", [](SceneObject&) {});

        const int items = _spec.coinGroundItems;
        const int steps = _spec.coinGroundSteps;
        const AudioClip* chest = &chestSound;
        // Describes the coin grounds as one prefab. The counts and the clip pointer are captured
        // by value, so the lambda does not depend on this function's locals.
        lastStage->coinGroundsPrefab = Template("CoinGrounds", [this, items, steps, chest](SceneObject& top) {
            CoinGroundManager& manager = top.AddComponent<CoinGroundManager>();
            SceneObject& holder = GetScene().CreateObject("Grounds", &top);
            manager.coinGroundsParentObject = &holder;
            for (std::size_t g = 0; g < kCoins.size(); ++g) {
                SceneObject& ground = GetScene().CreateObject("CoinGround" + std::to_string(g), &holder);
                ground.SetTag("CoinGround");
                // Each ground lies 4 further and 1 higher than the one before: the first at z 6,
                // the fifth at y 4 and z 22.
                ground.SetLocalPosition({0.0f, static_cast<float>(g), 6.0f + 4.0f * static_cast<float>(g)});
                CoinGround& coinGround = ground.AddComponent<CoinGround>();
                ground.AddComponent<MeshRenderer>();
                coinGround.groundColorSelector = &ground.AddComponent<GroundColorSelector>();
                // Just the controller is kept; the other bridge parts are dropped, so a test
                // reaches these bridges through the coin ground and not through `stages`.
                coinGround.bridgeController = BuildBridge(ground, steps).bridge;
                coinGround.coinText = &GetScene().CreateObject("Amount", &ground).AddComponent<UiText>();
                coinGround.itemsObject = &GetScene().CreateObject("Items", &ground);
                for (int i = 0; i < items; ++i)
                    GetScene().CreateObject("Coin" + std::to_string(i), coinGround.itemsObject);
                coinGround.openChestSound = chest;
                // True for the last index alone, 4 of 0 to 4. All the grounds get the chest sound,
                // but just this one gets a chest to open.
                if (g + 1 == kCoins.size())
                    coinGround.chestAnimator = &GetScene().CreateObject("Chest", &ground).AddComponent<Animator>();
                // Added in building order, so the list matches the amounts in kCoins by index.
                manager.coinGrounds.push_back(&coinGround);
            }
        });
    }

    // Read while the constructor body builds the level, when all members, including the shared
    // material and the clip above, are already initialised.
    Spec _spec;
};

}   // namespace br::test
