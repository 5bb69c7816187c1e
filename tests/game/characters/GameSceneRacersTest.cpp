/*
 * Checks the racers as the real game scene assembles them, and the config reader that gives them
 * their sizes. The first test steps a GameSceneFixture until the level reports its characters
 * ready, then compares the parts of the four racers with a RacerConfig loaded from the source
 * assets. The second lets autoplay race on a fixed seed until the racer has moved and play has
 * stopped. The last needs no scene: it feeds JSON text to RacerConfig::From and looks for the
 * offending key in the error.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/flow/LevelManager.h"
#include "game/resources/ConfigFile.h"
#include "tests/game/characters/RacerWorld.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace br::test {
namespace {

TEST(GameSceneRacers, TheAssemblyMakesFourRacersUnderTheirStartsWithEveryPart) {
    GameSceneFixture f;
    f.Start();
    LevelManager& level = *f.Refs().levelManager;
    // Must stop the test on a timeout: the nonPlayer pointers below are dereferenced without a
    // check of their own.
    ASSERT_TRUE(f.StepUntil([&] { return level.charactersReady(); }, 2.0));
    Scene& scene = f.session->GetScene();
    ASSERT_NE(level.player, nullptr);
    // The index is the slot. The loop uses it for the start point, the colour number and to tell
    // the player (0) from the opponents (1 to 3), so the order matters.
    const std::array<CharacterController*, 4> racers{level.player, level.nonPlayer1->character,
                                                     level.nonPlayer2->character, level.nonPlayer3->character};
    const RacerConfig config = RacerConfig::Load(std::filesystem::path(BR_SOURCE_ASSET_DIR) / "config");
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        CharacterController& c = *racers[static_cast<std::size_t>(slot)];
        SceneObject& root = c.Object();
        EXPECT_TRUE(root.CompareTag("Character"));
        ASSERT_NE(root.Parent(), nullptr);
        // The parent carries the start point and the racer sits at its local origin; only both
        // checks together place it.
        EXPECT_NEAR(glm::length(root.Parent()->Position() - kRacerStartPoints[static_cast<std::size_t>(slot)]), 0.0f,
                    1e-4f);
        EXPECT_NEAR(glm::length(root.LocalPosition()), 0.0f, 0.01f);
        ASSERT_NE(c.myRigidbody, nullptr);
        EXPECT_TRUE(c.myRigidbody->freezeRotation);
        ASSERT_NE(c.myCollider, nullptr);
        EXPECT_EQ(c.myCollider->Shape(), ColliderShape::Capsule);
        // The capsule's bottom is at the racer's position.
        EXPECT_FLOAT_EQ(c.myCollider->Center().y - c.myCollider->Height() * 0.5f, 0.0f);
        EXPECT_FLOAT_EQ(c.myCollider->Radius(), config.capsuleRadius);
        ASSERT_NE(c.brickHolder, nullptr);
        EXPECT_LT(c.brickHolder->Object().LocalPosition().z, 0.0f) << "the column is on its back";
        ASSERT_NE(c.boosterManager, nullptr);
        EXPECT_NE(c.boosterManager->magnetBooster, nullptr);
        EXPECT_NE(c.boosterManager->shieldBooster, nullptr);
        EXPECT_NE(c.boosterManager->fistBooster, nullptr);
        EXPECT_NE(c.colorSelector, nullptr);
        EXPECT_NE(c.characterAnimationController, nullptr);
        EXPECT_NE(c.characterSoundController, nullptr);
        EXPECT_NE(c.characterSoundController->hitSound, nullptr) << "the clips come from the sound library";
        EXPECT_EQ(c.colorNumber(), slot);
        EXPECT_EQ(c.isPlayer(), slot == 0);
        if (slot == 0) {
            // A racer is driven in one way: slot 0 by Player without an agent, the others by an
            // agent with its link mover.
            EXPECT_EQ(c.navMeshAgent, nullptr);
            EXPECT_NE(root.GetComponent<Player>(), nullptr);
        } else {
            ASSERT_NE(c.navMeshAgent, nullptr);
            EXPECT_FLOAT_EQ(c.navMeshAgent->radius, config.agentRadius);
            EXPECT_NE(root.GetComponent<AgentLinkMover>(), nullptr);
            EXPECT_NE(root.GetComponent<NonPlayerCharacter>(), nullptr);
        }
    }
    CameraController* camera = scene.FindComponent<CameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target, &level.player->Object());
    EXPECT_EQ(camera->distance, config.cameraDistance);
    Player* player = level.player->Object().GetComponent<Player>();
    EXPECT_EQ(player->cameraController, camera);
    ASSERT_NE(player->joystick, nullptr);
}

TEST(GameSceneRacers, WithAutoplayTheBotDrivesThePlayersRacerAndTheRaceIsDecided) {
    GameSceneFixture f;
    f.options.autoplay = true;
    f.options.testLevel = 2;
    f.options.seed = 5;
    f.Start();
    LevelManager& level = *f.Refs().levelManager;
    bool moved = false;
    const Vec3 start = level.player->Object().Position();
    // At most 14,400 steps. The movement and the 5 s keep an isPlaying that is false early on from
    // being taken for the end of the race.
    for (int i = 0; i < 60 * 240 && !(moved && !level.isPlaying() && f.session->Time() > 5.0); ++i) {
        f.Step();
        moved = moved || glm::length(level.player->Object().Position() - start) > 2.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(level.isPlaying()) << "someone reached the last stage";
}

TEST(RacerConfig, RefusesValuesTheRacersCannotUse) {
    struct Case {
        const char* json;
        const char* key;
    };
    // One bad value per row. A capsule of radius 0.5 is at least 1.0 high, so 0.8 is refused and
    // the height is named.
    const Case cases[] = {
        {R"({"capsuleRadius": 0})", "capsuleRadius"},
        {R"({"capsuleRadius": 0.5, "capsuleHeight": 0.8})", "capsuleHeight"},
        {R"({"cameraDistance": [0, 9]})", "cameraDistance"},
        {R"({"cameraDistance": "far"})", "cameraDistance"},
        {R"({"agentStoppingDistance": -1})", "agentStoppingDistance"},
        {R"({"cameraFieldOfView": 180})", "cameraFieldOfView"},
        {R"({"hitSound": 3})", "hitSound"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        try {
            RacerConfig::From(ConfigFile::Parse(k.json, "racers.json"));
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            // Only ConfigError is caught, so another exception type fails the test.
            EXPECT_NE(std::string(e.what()).find(k.key), std::string::npos) << e.what();
        }
    }
    // Keys left out keep the defaults of a default-constructed RacerConfig.
    const RacerConfig partial = RacerConfig::From(ConfigFile::Parse(R"({"cameraDistance": [1, 2, 3]})", "racers.json"));
    EXPECT_EQ(partial.cameraDistance, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(partial.capsuleRadius, RacerConfig{}.capsuleRadius);
}

}   // namespace
}   // namespace br::test
