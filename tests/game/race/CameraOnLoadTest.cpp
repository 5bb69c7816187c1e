#include <gtest/gtest.h>

#include "game/characters/CameraController.h"
#include "game/characters/CharacterController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/level/Level.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br {
namespace {

// The game scene with an interstitial ready, as the game-over panel's reload meets it.
class CameraOnLoad : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        camera = game.session->GetScene().FindComponent<CameraController>();
        ASSERT_NE(camera, nullptr);
    }
    // Where the camera must stand, and the way it must look, once a level is shown.
    void ExpectInPlace(const char* when) {
        SCOPED_TRACE(when);
        const SceneObject& self = camera->Object();
        EXPECT_LT(glm::length(self.Position() - camera->targetPosition()), 1e-3f);
        const Vec3 look = camera->target->Position() + Vec3(0.0f, 2.0f, 0.0f) - self.Position();
        const Vec3 forward = self.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
        EXPECT_GT(glm::dot(glm::normalize(look), forward), 0.9999f);
    }

    test::GameSceneFixture game;

    test::RecordingServices& services = game.RecordServices();
    CameraController* camera = nullptr;
};

// The first frame drawn of the game shows the level from the camera's place, and so does the
// first frame after a fall death and a reload, though the interstitial that comes with the
// reload holds the game's clock (no physics step runs under it).
TEST_F(CameraOnLoad, TheCameraIsInPlaceOnTheFirstFrameALevelIsShown) {
    game.Step();
    ExpectInPlace("the first frame");

    const GameSceneRefs& refs = game.Refs();
    game.Step(3);
    ASSERT_TRUE(refs.flow.playButton->Click());
    game.Step(30);
    CharacterController* player = refs.levelManager->player;
    SceneObject* zone = refs.levelManager->currentLevel()->Object().Find("FallZone");
    ASSERT_NE(zone, nullptr);
    player->Object().SetPosition(zone->Position());
    if (Rigidbody* body = player->Object().GetComponent<Rigidbody>()) {
        body->SetPosition(zone->Position());
        body->SetVelocity(Vec3(0.0f));
    }
    for (int i = 0; i < 120 && refs.flow.panelManager->currentPanel() != refs.flow.gameOverPanel; ++i) game.Step();
    ASSERT_EQ(refs.flow.panelManager->currentPanel(), refs.flow.gameOverPanel);
    game.Step(90);   // the camera follows the fall
    ASSERT_GT(glm::length(camera->Object().Position() - camera->targetPosition()), 0.0f);

    services.ads.FinishLoad(AdType::Interstitial);
    ASSERT_TRUE(refs.flow.loadLevelButton->Click());
    ASSERT_EQ(services.ads.ShownAd(), AdType::Interstitial);
    const std::uint64_t steps = game.session->GetScene().PhysicsStepCount();
    game.Step();
    EXPECT_EQ(game.session->GetScene().PhysicsStepCount(), steps);   // the clock held
    EXPECT_EQ(refs.flow.panelManager->currentPanel(), refs.flow.homePanel);
    ExpectInPlace("the first frame after the reload");
}

}   // namespace
}   // namespace br
