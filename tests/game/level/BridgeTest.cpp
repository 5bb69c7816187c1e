/*
 * Tests bridges whose steps are laid one by one in a racer's colour. SetStep lays or re-lays a
 * step, GetLastChangeableStep then finds the first step that does not yet have a given colour, and
 * laying the top step also recolours the bridge body with a short flash. The fixture takes its
 * bridge from a level scene that is created and then initialised; the shape tests at the end only
 * need the created scene.
 */
#include <gtest/gtest.h>

#include "tests/game/level/LevelTestScene.h"

namespace br {
namespace {

using test::LevelTestScene;

// Stage 0's first bridge, ten steps, right after Level.Init.
struct BridgeFixture : ::testing::Test {
    LevelTestScene t;
    BridgeController* bridge = nullptr;
    std::vector<BridgeStep*> steps;
    MeshRenderer* body = nullptr;

    void SetUp() override {
        t.Create();
        t.Init();
        bridge = t.stages[0].bridges[0].bridge;
        steps = t.stages[0].bridges[0].steps;
        body = t.stages[0].bridges[0].body;
        // Stops here if the count differs, since the tests index steps up to 9 without checking.
        ASSERT_EQ(steps.size(), 10u);
    }
    // Turns the result into a step index, with -1 when no step is left for this colour.
    int Next(int colour) const {
        BridgeStep* step = bridge->GetLastChangeableStep(colour);
        return step ? step->stepIndex() : -1;
    }
    // The body's colour once its flash has settled.
    Color BodyColor() {
        // This advances the scene, so a test that wants the colour during the flash must read the
        // material itself.
        t.Step(20);
        return body->GetMaterial(0)->mainColor;
    }
};

TEST_F(BridgeFixture, AFreshBridgeHasHiddenUnlaidStepsNumberedInChildOrder) {
    ASSERT_EQ(bridge->bridgeSteps(), steps) << "children without a step are skipped";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]->stepIndex(), static_cast<int>(i));
        EXPECT_EQ(steps[i]->colorNumber(), -1);
        EXPECT_FALSE(steps[i]->stepObject->ActiveSelf());
        EXPECT_TRUE(steps[i]->CheckStageNumber(0));
        EXPECT_FALSE(steps[i]->CheckStageNumber(1));
    }
    // Unlaid steps carry -1, so asking for colour -1 matches all ten and finds none to change.
    // Colours 0 to 3 differ from -1 and get step 0.
    for (int colour = -1; colour < 4; ++colour) EXPECT_EQ(Next(colour), colour == -1 ? -1 : 0) << colour;
}

TEST_F(BridgeFixture, NextStepFollowsWhatEachColourHasLaid) {
    for (int i = 0; i < 5; ++i) steps[static_cast<std::size_t>(i)]->SetStep(2);
    EXPECT_EQ(Next(2), 5);
    EXPECT_EQ(Next(1), 0);
    // Overlaying one step opens a gap: colour 2 holds 0, 1, 3 and 4, so its next step drops from 5
    // back to 2. Colour 1 holds only step 2 and still starts at 0.
    steps[2]->SetStep(1);
    EXPECT_EQ(Next(2), 2);
    EXPECT_EQ(Next(1), 0);
    for (BridgeStep* s : steps) s->SetStep(3);
    EXPECT_EQ(bridge->GetLastChangeableStep(3), nullptr) << "the whole bridge has the colour";
    EXPECT_EQ(Next(0), 0);
}

TEST_F(BridgeFixture, LayingShowsTheStepInTheLayersColour) {
    steps[4]->SetStep(1);
    EXPECT_TRUE(steps[4]->stepObject->ActiveSelf());
    EXPECT_EQ(steps[4]->colorNumber(), 1);
    MeshRenderer* model = steps[4]->stepObject->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(t.SlotMaterial(1), nullptr);
    // Compares pointers: the step uses the slot's own material object, not a copy in the same
    // colour.
    EXPECT_EQ(model->SharedMaterial(), t.SlotMaterial(1));
    EXPECT_EQ(steps[4]->colorSelector->renderers, std::vector<MeshRenderer*>{model})
        << "the model is its only renderer";
}

TEST_F(BridgeFixture, CanChangeIsFalseOnlyForTheStepsOwnColour) {
    steps[0]->SetStep(2);
    for (int colour = 0; colour < 4; ++colour) {
        EXPECT_EQ(steps[0]->CheckCanChangeStep(colour), colour != 2) << colour;
        EXPECT_TRUE(steps[1]->CheckCanChangeStep(colour)) << "unlaid: anyone";
    }
}

TEST_F(BridgeFixture, OnlyTheTopStepRecoloursTheBody) {
    // Both colours are copied by value before any laying, so the checks at the end can tell
    // whether the materials themselves were altered.
    const Color editor = t.bridgeBodyMaterial->mainColor;
    const Color shared = t.SlotMaterial(1)->mainColor;
    // Lays steps 0 to 8 in alternating colours 1 and 3, leaving only the top step, 9, unlaid.
    for (int i = 0; i < 9; ++i) steps[static_cast<std::size_t>(i)]->SetStep(i % 2 == 0 ? 1 : 3);
    EXPECT_TRUE(BodyColor().ApproxEquals(editor)) << "step 8 is not the top";

    steps[9]->SetStep(2);
    EXPECT_TRUE(BodyColor().ApproxEquals(t.SlotMaterial(2)->mainColor));
    // Re-laying the top in another colour recolours it again.
    steps[9]->SetStep(1);
    EXPECT_TRUE(BodyColor().ApproxEquals(t.SlotMaterial(1)->mainColor));
    EXPECT_EQ(t.SlotMaterial(1)->mainColor, shared) << "the flash changes the body's own copy only";
    EXPECT_EQ(t.bridgeBodyMaterial->mainColor, editor);
}

TEST_F(BridgeFixture, TheBodyFlashesBeforeSettlingOnTheNewColour) {
    for (BridgeStep* s : steps) s->SetStep(0);
    const Color target = t.SlotMaterial(0)->mainColor;
    // Read with no time passing after the top step is laid, while the body is still in its flash.
    const Color flashed = body->GetMaterial(0)->mainColor;
    EXPECT_GT(flashed.r + flashed.g + flashed.b, target.r + target.g + target.b) << "brighter at first";
    EXPECT_TRUE(BodyColor().ApproxEquals(target));
}

TEST(BridgeStepShape, TurnedStepsAreLadderRungsWithTheirOwnShape) {
    LevelTestScene t;
    t.Create();
    BridgeStep& step = *t.stages[0].bridges[0].steps[3];
    struct Case {
        Quat rotation;
        bool ladder;
        Vec3 scale;
        Vec3 position;
    };
    // All cases turn the same step in sequence, so the flat ones also show that the ladder shape
    // is undone. A turn of 1 degree already counts as a ladder, 0.05 does not.
    const Case cases[] = {
        {math::Euler(-90.0f, 0.0f, 0.0f), true, BridgeStep::kLadderScale, BridgeStep::kLadderPosition},
        {math::kIdentity, false, BridgeStep::kFlatScale, BridgeStep::kFlatPosition},
        {math::Euler(0.0f, 1.0f, 0.0f), true, BridgeStep::kLadderScale, BridgeStep::kLadderPosition},
        // Within the tolerance of the rotation comparison: still flat.
        {math::Euler(0.0f, 0.05f, 0.0f), false, BridgeStep::kFlatScale, BridgeStep::kFlatPosition},
    };
    for (const Case& c : cases) {
        step.rotation(c.rotation);
        EXPECT_EQ(step.isLadder(), c.ladder);
        EXPECT_EQ(step.stepObject->LocalScale(), c.scale);
        EXPECT_EQ(step.stepObject->LocalPosition(), c.position);
    }
}

TEST(BridgeStepShape, EndPositionIsHalfTheDepthAlongWorldForward) {
    LevelTestScene t;
    t.Create();
    BridgeStep& step = *t.stages[0].bridges[0].steps[3];   // depth scale 0.5
    const Vec3 p = step.Object().Position();
    const Vec3 end = step.endPosition();
    EXPECT_FLOAT_EQ(end.x, p.x);
    EXPECT_FLOAT_EQ(end.y, p.y);
    // Half of the 0.5 depth is 0.25, added on z only.
    EXPECT_FLOAT_EQ(end.z, p.z + 0.25f);
}

}   // namespace
}   // namespace br
