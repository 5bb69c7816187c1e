/*
 * Steers the player with a scripted stick on the fixture level, one physics step at a time, and
 * checks movement, facing, animation and brick pickup. Each test starts the world, places the
 * player at the origin and only then sets up its own case.
 */
#include <cmath>

#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

constexpr float kStep = Time::kPhysicsStep;

TEST(PlayerMovement, FlatFloorMovesSpeedTimesStepInTheStickDirectionAndTurnsAtOnce) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, 0.0f, 0.0f});
    w.Step(5);   // settle on the floor
    const float speed = c.speed();
    EXPECT_FLOAT_EQ(speed, 4.75f + 0.5f);

    w.joystick->SetScriptedInput({0.6f, 0.8f});
    for (int i = 0; i < 20; ++i) {
        const Vec3 before = c.Object().Position();
        w.Step();
        const Vec3 moved = c.Object().Position() - before;
        // The stick has length 1 (0.36 + 0.64), so the full speed of 5.25 applies: 3.15 units per
        // second along x and 4.2 along z.
        ASSERT_NEAR(moved.x, 0.6f * speed * kStep, 1e-4f) << "step " << i;
        ASSERT_NEAR(moved.z, 0.8f * speed * kStep, 1e-4f) << "step " << i;
        ASSERT_NEAR(moved.y, 0.0f, 1e-3f) << "step " << i;
        const Vec3 forward = c.Object().Forward();
        // Checked from the first step on, so a gradual turn towards the stick would fail.
        ASSERT_NEAR(forward.x, 0.6f, 2e-3f);
        ASSERT_NEAR(forward.z, 0.8f, 2e-3f);
    }
    EXPECT_EQ(w.PlayerParts().animation->currentAnimation(), CharacterAnimationType::Walk);
}

TEST(PlayerMovement, StickInsideTheDeadZoneIdlesButStillProbes) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, 0.0f, 0.0f});
    w.Step(3);
    // Lies ahead of the player, who faces +z after Place, so it can be collected without walking.
    w.LayBrick({0.0f, 0.0f, 0.65f}, 0);
    // About 0.094 long, too short to count as a push.
    w.joystick->SetScriptedInput({0.05f, 0.08f});
    const Vec3 before = c.Object().Position();
    w.Step(5);
    EXPECT_NEAR(glm::length(c.Object().Position() - before), 0.0f, 1e-3f);
    EXPECT_EQ(w.PlayerParts().animation->currentAnimation(), CharacterAnimationType::Idle);
    EXPECT_EQ(c.numberOfBricks(), 1);
}

// Loose bricks are made, and wait, in their pool at the origin. One laid far away joins the
// world where it is laid: a racer standing at the origin used to collect it on the next step.
TEST(PlayerMovement, ABrickLaidFarAwayIsNotCollectedWhereThePoolKeepsIt) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, 0.0f, 0.0f});
    w.Step(3);
    // Without the pool close to the player, the test would pass without proving anything.
    ASSERT_LT(glm::distance(w.bricks->Object().Position(), c.Object().Position()), 1.0f);
    // Five units away and in the player's own colour, so only distance keeps it from being
    // collected.
    w.LayBrick({3.0f, 0.0f, 4.0f}, 0);
    w.Step(5);
    EXPECT_EQ(c.numberOfBricks(), 0);
}

TEST(PlayerMovement, NothingMovesWhileTheRaceDoesNot) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    CharacterController& c = w.PlayerCharacter();
    w.Place(0, {0.0f, 0.0f, 0.0f});
    // The callback handed over in Start reads this flag at every call, so clearing it afterwards
    // still stops the player.
    w.playing = false;
    w.joystick->SetScriptedInput({0.0f, 1.0f});
    w.Step(10);
    EXPECT_NEAR(c.Object().Position().z, 0.0f, 1e-3f);
}

}   // namespace
}   // namespace br::test
