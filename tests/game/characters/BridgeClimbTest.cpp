#include <algorithm>

#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

// Bridge 1 of stage 0 runs from z = 6 (floor height 0) to z = 11 (stage 1's floor, height 2),
// at x = -2: ten steps of 0.5, each 0.2 higher.
constexpr float kBridgeX = -2.0f;
constexpr float kFoot = 6.0f;
constexpr float kTop = 11.0f;

struct ClimbWorld {
    RacerWorld w{FixtureLevel::Make(2, 10, 16)};   // four brick points per colour and stage
    CharacterController* c = nullptr;

    explicit ClimbWorld(int bricks) {
        w.Start();
        c = &w.PlayerCharacter();
        w.Place(0, {kBridgeX, 0.0f, 4.5f});
        w.Step(2);
        c->AddBrick(bricks);
        w.log.removed.clear();
    }
    BridgeStep& StepAt(int i) { return w.Step(0, 1, i); }
    // Walks up (+z) until the racer has not moved for half a second or `seconds` pass.
    void WalkUntilStopped(float seconds) {
        w.joystick->SetScriptedInput({0.0f, 1.0f});
        Vec3 last = c->Object().Position();
        int still = 0;
        for (int i = 0; i < static_cast<int>(seconds / Time::kPhysicsStep) && still < 25; ++i) {
            w.Step();
            const Vec3 p = c->Object().Position();
            still = glm::length(p - last) < 1e-4f ? still + 1 : 0;
            last = p;
        }
    }
};

TEST(BridgeClimb, ThreeBricksLayExactlyThreeStepsAndStopBeforeTheFourth) {
    ClimbWorld t(3);
    // Free three of the player's brick points on stage 0, so the spent bricks come back there.
    int freed = 0;
    for (SceneObject* point : t.w.StageAt(0).points[0]) {
        if (freed == 3) break;
        if (point->ChildCount() > 0) {
            point->Child(0)->GetComponent<NewBrick>()->Reset();
            ++freed;
        }
    }
    const int lyingBefore = t.w.LooseBricks(0);
    t.WalkUntilStopped(4.0f);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.StepAt(i).colorNumber(), 0) << "step " << i;
    for (int i = 3; i < 10; ++i) EXPECT_EQ(t.StepAt(i).colorNumber(), -1) << "step " << i;
    EXPECT_EQ(t.c->numberOfBricks(), 0);
    // Stopped where the probe (0.7 ahead) meets step 3, whose column starts at z = 7.5: on step 1.
    EXPECT_EQ(t.c->currentBridgeStepIndex(), 1);
    const float z = t.c->Object().Position().z;
    EXPECT_LT(z, kFoot + 3 * 0.5f - 0.6f);
    EXPECT_GT(z, kFoot + 0.5f);
    ASSERT_EQ(t.w.log.removed.size(), 3u);
    for (const auto& r : t.w.log.removed) EXPECT_EQ(r, std::make_pair(0, false));
    EXPECT_EQ(t.w.LooseBricks(0), lyingBefore + 3);
    EXPECT_EQ(t.w.PlayedCount("drop"), 3);
    EXPECT_EQ(t.c->stepsLaid(), 3);
    EXPECT_TRUE(t.w.log.deaths.empty());
}

TEST(BridgeClimb, OwnStepsAreFreeAndAnotherColourIsOverwrittenForABrick) {
    ClimbWorld t(2);
    for (int i = 0; i < 10; ++i) t.StepAt(i).SetStep(0);
    t.StepAt(4).SetStep(2);
    t.StepAt(7).SetStep(3);
    t.WalkUntilStopped(4.0f);
    EXPECT_EQ(t.c->numberOfBricks(), 0);
    EXPECT_EQ(t.StepAt(4).colorNumber(), 0);
    EXPECT_EQ(t.StepAt(7).colorNumber(), 0);
    EXPECT_EQ(t.c->stepsLaid(), 2) << "walking over its own steps lays nothing";
    EXPECT_EQ(t.c->stageNumber(), 1);
}

// The probe reaches 0.7 ahead and a step is 0.5 deep: without bricks the first step lets the
// racer on, and the second, already within reach from the foot, stops it there.
TEST(BridgeClimb, WithoutBricksTheRacerIsStoppedAtTheFootBeforeTheSecondStep) {
    ClimbWorld t(0);
    t.WalkUntilStopped(3.0f);
    const float z = t.c->Object().Position().z;
    EXPECT_GT(z, kFoot - 0.3f);
    EXPECT_LT(z, kFoot);
    EXPECT_EQ(t.c->currentBridgeStepIndex(), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t.StepAt(i).colorNumber(), -1);
    EXPECT_TRUE(t.w.log.removed.empty());
    EXPECT_TRUE(t.w.log.deaths.empty());
}

TEST(BridgeClimb, APaidBridgeIsClimbedSmoothlyInAboutItsLengthOverTheSpeed) {
    ClimbWorld t(12);
    t.w.joystick->SetScriptedInput({0.0f, 1.0f});
    ASSERT_TRUE(t.w.StepUntil([&] { return t.c->Object().Position().z >= kFoot; }, 2.0f));
    const double start = t.w.GetScene().Time();
    float lastY = t.c->Object().Position().y;
    float worstDrop = 0.0f, worstRise = 0.0f;
    ASSERT_TRUE(t.w.StepUntil(
        [&] {
            const float y = t.c->Object().Position().y;
            worstDrop = std::max(worstDrop, lastY - y);
            worstRise = std::max(worstRise, y - lastY);
            lastY = y;
            return t.c->stageNumber() == 1;
        },
        3.0f));
    const double seconds = t.w.GetScene().Time() - start;
    const double ideal = (kTop - kFoot) / t.c->speed();
    EXPECT_GT(seconds, ideal * 0.95);
    EXPECT_LT(seconds, ideal * 1.3) << "ideal " << ideal;
    EXPECT_LT(worstDrop, 0.02f) << "no bouncing on the way up";
    EXPECT_LT(worstRise, t.c->speed() * Time::kPhysicsStep) << "never faster up than the slope allows";
    EXPECT_EQ(t.c->numberOfBricks(), 2);
    EXPECT_EQ(t.c->currentBridgeStepIndex(), 0) << "a stage change starts the step count again";
    EXPECT_EQ(t.w.log.changeStageTo, std::vector<int>{1});
    EXPECT_TRUE(t.w.log.deaths.empty());
    EXPECT_NEAR(t.c->Object().Position().y, 2.0f, 0.02f);
}

TEST(BridgeClimb, LetGoOnTheBridgeTheRacerHoldsItsHeightAndWalksBackDown) {
    ClimbWorld t(12);
    t.w.joystick->SetScriptedInput({0.0f, 1.0f});
    ASSERT_TRUE(t.w.StepUntil([&] { return t.c->Object().Position().z >= kFoot + 2.6f; }, 3.0f));
    t.w.joystick->SetScriptedInput({0.0f, 0.0f});
    t.w.Step();
    const float held = t.c->Object().Position().y;
    EXPECT_EQ(t.c->characterBottom(), "BridgeStep");
    t.w.Step(50);
    EXPECT_NEAR(t.c->Object().Position().y, held, 0.005f);

    // Back down: its own steps let it pass, and it ends on the floor of stage 0, alive.
    t.w.joystick->SetScriptedInput({0.0f, -1.0f});
    ASSERT_TRUE(t.w.StepUntil([&] { return t.c->Object().Position().z < kFoot - 0.5f; }, 4.0f));
    t.w.Step(10);
    EXPECT_NEAR(t.c->Object().Position().y, 0.0f, 0.02f);
    EXPECT_EQ(t.c->stageNumber(), 0);
    EXPECT_TRUE(t.w.log.deaths.empty());
}

TEST(BridgeClimb, AStepOfAnotherStageStopsTheProbeWhateverTheRacerCarries) {
    ClimbWorld t(5);
    // On stage 1's floor, just beyond the top of a stage-0 bridge, facing down it.
    t.w.Place(0, {kBridgeX, 2.0f, kTop + 0.6f}, 180.0f);
    t.w.Step(3);
    ASSERT_EQ(t.c->stageNumber(), 1);
    t.w.joystick->SetScriptedInput({0.0f, -1.0f});
    t.w.Step(40);
    EXPECT_GT(t.c->Object().Position().z, kTop);
    EXPECT_EQ(t.c->numberOfBricks(), 5);
    EXPECT_EQ(t.StepAt(9).colorNumber(), -1);
    EXPECT_TRUE(t.w.log.deaths.empty());
}

// Standing on a step of another stage kills, found by the ground ray or by contact.
TEST(BridgeClimb, StandingOnAStepOfAnotherStageKills) {
    for (bool probing : {true, false}) {
        SCOPED_TRACE(probing ? "ground ray" : "contact");
        ClimbWorld t(5);
        t.w.Place(0, {kBridgeX, 2.0f, kTop + 1.5f});
        t.w.Step(3);
        ASSERT_EQ(t.c->stageNumber(), 1);
        t.w.playing = probing;
        // Dropped onto step 5 of the stage-0 bridge.
        t.w.Place(0, {kBridgeX, 1.6f, kFoot + 5 * 0.5f + 0.25f});
        t.w.Step(30);
        EXPECT_TRUE(t.c->isDead());
        ASSERT_FALSE(t.w.log.deaths.empty());
        EXPECT_EQ(t.w.log.deaths.front(), 0);
        EXPECT_EQ(t.c->score(), -1);
    }
}

}   // namespace
}   // namespace br::test
