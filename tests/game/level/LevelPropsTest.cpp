/*
 * Checks the moving and shaped props of a level in small hand-built scenes: slide shaping, the
 * slide's end position, the door trigger and the scrolling belt material. The fixtures link the
 * components in SetUp, and a test then calls them directly or ticks the scene. Expected values are
 * worked out by hand from the positions, lengths and speeds set in the test, so changing a fixture
 * number means changing the results too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/level/GroundDoor.h"
#include "game/level/ScrollMaterialOffset.h"
#include "game/level/SlideController.h"
#include "game/level/SlideCreator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

// Compares per component, so the tolerance applies to each axis and not to the distance.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A slide as the layouts make it: a root with its body and end point as children.
struct SlideFixture : ::testing::Test {
    // Members are initialised in the order they are declared: the scene must come first, then the
    // root that the two children are attached to.
    Scene scene;
    SceneObject& root = scene.CreateObject("Slide");
    SceneObject& body = scene.CreateObject("Body", &root);
    SceneObject& end = scene.CreateObject("End", &root);
    SlideCreator& creator = root.AddComponent<SlideCreator>();

    // The links and the end point's rest position are set before FinishAssembly, so the creator
    // never starts with null transforms.
    void SetUp() override {
        creator.slideTransform = &body;
        creator.endSlideTransform = &end;
        end.SetLocalPosition({0.0f, 0.0f, 2.0f});
        scene.FinishAssembly();
    }
};

TEST_F(SlideFixture, CreateWithoutAPositiveLengthLogsAndLeavesTheSlideAlone) {
    // Zero is the boundary and -4 a plainly negative length. The height is set as well, so a
    // Create that applied it before checking the length would move the end point and be noticed.
    for (int length : {0, -4}) {
        creator.length = length;
        creator.hight = -3;
        // Made anew for each length, so exactly one error is expected per call.
        LogCapture log;
        creator.Create();
        ASSERT_EQ(log.Errors().size(), 1u) << length;
        EXPECT_EQ(log.Errors()[0], "The length must be greater than 0.");
        ExpectNear(end.LocalPosition(), {0.0f, 0.0f, 2.0f});
        ExpectNear(body.LocalScale(), Vec3(1.0f));
        EXPECT_TRUE(math::RotationsEqual(body.LocalRotation(), math::kIdentity));
    }
}

TEST_F(SlideFixture, CreateStretchesTheBodyToTheEndAndPointsItThere) {
    creator.length = 6;
    creator.hight = -3;
    creator.Create();
    // The end point moves on from its rest position: z = 2 + 6 = 8 and y = -3. The body is then
    // scaled along z to the distance from the root, sqrt(9 + 64) = sqrt(73), about 8.54.
    ExpectNear(end.LocalPosition(), {0.0f, -3.0f, 8.0f});
    ExpectNear(body.LocalScale(), {1.0f, 1.0f, std::sqrt(73.0f)});
    ExpectNear(body.LocalRotation() * math::kForward, glm::normalize(Vec3(0.0f, -3.0f, 8.0f)));
    // Its up stays on the vertical plane of the slide (world up as the reference).
    EXPECT_NEAR((body.LocalRotation() * math::kRight).y, 0.0f, 1e-5f);
}

TEST_F(SlideFixture, ResetRestoresTheUnshapedSlideInWorldSpace) {
    // The turned root makes local and world rotation differ, so the identity check on Rotation()
    // below fails if Reset only clears the local rotation.
    root.SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
    creator.length = 5;
    creator.hight = 2;
    creator.Create();
    creator.Reset();
    ExpectNear(body.LocalScale(), Vec3(1.0f));
    EXPECT_TRUE(math::RotationsEqual(body.Rotation(), math::kIdentity));
    ExpectNear(end.LocalPosition(), {0.0f, 0.0f, 2.0f});
}

TEST(SlideController, EndPositionIsTheEndPointMovedAlongTheSlide) {
    Scene scene;
    SceneObject& slide = scene.CreateObject("Slide");
    slide.SetPositionAndRotation({1.0f, 2.0f, 3.0f}, math::Euler(0.0f, 90.0f, 0.0f));   // forward = +x
    SceneObject& end = scene.CreateObject("End", &slide);
    end.SetLocalPosition({0.0f, -2.0f, 6.0f});
    SlideController& controller = slide.AddComponent<SlideController>();
    controller.endTransform = &end;
    scene.FinishAssembly();
    // By hand: the local offset (0, -2, 6) turns to (6, -2, 0), which puts the end at (7, 0, 3); a
    // further 0.2 along the slide's forward gives x = 7.2.
    ExpectNear(controller.endPosition(), end.Position() + Vec3(0.2f, 0.0f, 0.0f));
    ExpectNear(controller.endPosition(), {7.2f, 0.0f, 3.0f});
}

TEST(GroundDoor, OpensForEveryRacerEnteringAndNothingElse) {
    Scene scene;
    SceneObject& door = scene.CreateObject("Door");
    Animator& animator = door.AddComponent<Animator>();
    door.AddComponent<GroundDoor>().animator = &animator;
    auto racer = [&](const char* name, const char* tag) -> Collider& {
        SceneObject& o = scene.CreateObject(name);
        o.SetTag(tag);
        Collider& c = o.AddComponent<Collider>();
        c.SetCapsule(0.3f, 1.6f);
        return c;
    };
    Collider& player = racer("Player", "Character");
    Collider& opponent = racer("Opponent", "Character");
    Collider& brick = racer("Brick", "NewBrick");
    scene.FinishAssembly();

    // The non-racer goes first, while the count is still 0, so a wrong trigger could not hide
    // among the right ones.
    door.SendTriggerBegin(brick);
    EXPECT_EQ(animator.TriggerCount("Open"), 0);
    door.SendTriggerBegin(opponent);
    EXPECT_EQ(animator.TriggerCount("Open"), 1);
    // The opponent enters a second time and counts again: 1 + 2 = 3, so the door keeps no record
    // of who has passed.
    door.SendTriggerBegin(player);
    door.SendTriggerBegin(opponent);
    EXPECT_EQ(animator.TriggerCount("Open"), 3);
}

// A belt whose renderer shares its material with a still neighbour.
struct ScrollFixture : ::testing::Test {
    Scene scene;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Belt");
    SceneObject& belt = scene.CreateObject("Belt");
    SceneObject& neighbour = scene.CreateObject("Neighbour");
    MeshRenderer& beltRenderer = belt.AddComponent<MeshRenderer>();
    ScrollMaterialOffset& scroll = belt.AddComponent<ScrollMaterialOffset>();

    void SetUp() override {
        // Starts away from zero, so the reset at the start shows, and so does any change to the
        // shared material.
        shared->textureOffset = {0.3f, 0.7f};
        beltRenderer.materials = {std::make_shared<Material>("Frame"), shared};
        neighbour.AddComponent<MeshRenderer>().materials = {shared};
        // Index 1 is the belt; index 0, the frame, must stay still.
        scroll.targetMaterialNumber = 1;
    }
    // Asks the renderer each time, because the scrolling material is not the `shared` one the
    // fixture holds.
    float Offset() { return beltRenderer.GetMaterial(1)->textureOffset.x; }
};

TEST_F(ScrollFixture, RunsToJustBelowOneInAboutTwoSecondsThenJumpsBackToZero) {
    scene.FinishAssembly();
    // A tick of no length runs the start-up without scrolling, which isolates the reset.
    scene.Tick(0.0f);
    EXPECT_EQ(beltRenderer.GetMaterial(1)->textureOffset, Vec2(0.0f, 0.0f)) << "reset before the first frame";
    float previous = Offset();
    float highest = 0.0f;
    double wrappedAt = -1.0;
    // Gives up after 150 frames, 2.5 s; wrappedAt then stays at -1 and the check on it fails.
    for (int frame = 1; frame <= 150 && wrappedAt < 0.0; ++frame) {
        scene.Tick(1.0f / 60.0f);
        const float now = Offset();
        if (now < previous)
            wrappedAt = scene.Time();
        else
            highest = now;
        previous = now;
    }
    EXPECT_NEAR(wrappedAt, 2.0, 0.05);
    // One unit in 2 s is about 0.0083 per frame, so the last offset before the jump lies within
    // one frame of 1.
    EXPECT_GT(highest, 0.98f);
    EXPECT_LT(highest, 1.0f);
    // Exactly zero: the overshoot past 1 is dropped, not carried over.
    EXPECT_EQ(previous, 0.0f);
    EXPECT_EQ(beltRenderer.GetMaterial(1)->textureOffset.y, 0.0f);
    EXPECT_EQ(shared->textureOffset, Vec2(0.3f, 0.7f)) << "the shared material does not scroll";
    EXPECT_EQ(beltRenderer.GetMaterial(0)->textureOffset, Vec2(0.0f)) << "only the target material scrolls";
}

TEST_F(ScrollFixture, NegativeSpeedKeepsDecreasingWithoutWrapping) {
    scroll.SetScrollSpeed(-0.5f);
    scene.FinishAssembly();
    for (int frame = 0; frame < 300; ++frame) scene.Tick(1.0f / 60.0f);
    // 300 frames are 5 s, and 5 * -0.5 = -2.5; the tolerance is a little over two frames of
    // scrolling.
    EXPECT_NEAR(Offset(), -2.5f, 0.02f);
}

// Values outside -1 to 1 are clamped to the nearer end, not refused.
TEST_F(ScrollFixture, SpeedIsKeptWithinItsRange) {
    scroll.SetScrollSpeed(3.0f);
    EXPECT_EQ(scroll.scrollSpeed, 1.0f);
    scroll.SetScrollSpeed(-3.0f);
    EXPECT_EQ(scroll.scrollSpeed, -1.0f);
}

}   // namespace
}   // namespace br
