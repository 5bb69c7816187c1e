/*
 * Checks how the camera follows the player's racer. After a level load it jumps to its place;
 * otherwise it matches sideways moves at once and closes a fixed share of the remaining gap in
 * each physics step. The goal is the racer's position plus a fixed distance, raised and moved back
 * for a tall column. Two of the tests turn playing off, so that the step moves the camera and not
 * the racer.
 */
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

constexpr float kK = CameraController::_speed * Time::kPhysicsStep;   // 0.2 of the gap per step

struct CameraWorld {
    RacerWorld w{FixtureLevel::Make()};
    CameraController* camera = nullptr;
    CharacterController* c = nullptr;
    CameraWorld() {
        w.Start();
        camera = w.camera.controller;
        c = &w.PlayerCharacter();
        w.Place(0, {0.0f, 0.0f, 0.0f});
        w.Step(2);
    }
    Vec3 At() const { return camera->Object().Position(); }
};

TEST(Camera, OnLoadLevelItJumpsToItsPlaceInTheNextStep) {
    CameraWorld t;
    t.camera->Object().SetPosition({100.0f, -40.0f, 75.0f});
    // The event only requests the jump; the next step carries it out and uses the request up.
    t.w.game->gameEvent.InvokeEvent(GameEventType::LoadLevel);
    t.w.playing = false;
    t.w.Step();
    EXPECT_NEAR(glm::length(t.At() - (t.c->Object().Position() + t.camera->distance)), 0.0f, 1e-4f);
    // Without the reset it eases instead.
    t.camera->Object().SetPosition(t.At() + Vec3(0.0f, 10.0f, 0.0f));
    const float gap = 10.0f;
    t.w.Step();
    // With a share of 0.2, a gap of 10 is 8 after one step.
    EXPECT_NEAR(t.At().y - t.camera->targetPosition().y, gap * (1.0f - kK), 1e-3f);
}

TEST(Camera, FollowsSidewaysAtOnceAndEasesForwardLookingAboveTheRacer) {
    CameraWorld t;
    t.w.game->gameEvent.InvokeEvent(GameEventType::LoadLevel);
    t.w.playing = false;
    t.w.Step();
    const Vec3 start = t.At();
    t.w.Place(0, t.c->Object().Position() + Vec3(1.0f, 0.0f, 1.0f));
    t.w.Step();
    EXPECT_NEAR(t.At().x, start.x + 1.0f, 1e-4f);
    EXPECT_NEAR(t.At().z, start.z + kK * 1.0f, 1e-3f);
    t.w.Step();
    // Two steps leave 0.8 * 0.8 = 0.64 of the gap, so the camera has covered 0.36 of the unit.
    EXPECT_NEAR(t.At().z, start.z + 1.0f - (1.0f - kK) * (1.0f - kK), 1e-3f);
    // The aim is a point two units above the racer's position, not the position itself.
    const Vec3 look = glm::normalize(t.c->Object().Position() + Vec3(0.0f, 2.0f, 0.0f) - t.At());
    EXPECT_NEAR(glm::dot(t.camera->Object().Forward(), look), 1.0f, 1e-5f);
}

TEST(Camera, ATallColumnRaisesAndBacksTheCameraOff) {
    struct Case {
        int bricks;
        float hight;
    };
    // Bricks above ten add 0.16 each: 15 give 5 * 0.16 = 0.8 and 20 give 1.6.
    for (const Case& k : {Case{10, 0.0f}, Case{15, 0.8f}, Case{20, 1.6f}}) {
        SCOPED_TRACE(k.bricks);
        CameraWorld t;
        t.c->AddBrick(k.bricks);
        t.w.StepSeconds(0.05f);   // the player's frame hands the offset over
        EXPECT_NEAR(t.camera->hight(), k.hight, 1e-4f);
        // The same amount is added to the height and taken from z.
        const Vec3 goal = t.c->Object().Position() + t.camera->distance + Vec3(0.0f, k.hight, -k.hight);
        EXPECT_NEAR(glm::length(t.camera->targetPosition() - goal), 0.0f, 1e-4f);
    }
}

}   // namespace
}   // namespace br::test
