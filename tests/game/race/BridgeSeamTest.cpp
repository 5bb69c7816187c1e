#include <gtest/gtest.h>

#include "game/level/BridgeStep.h"
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

// A racer that has reached stage 1 and stands on the top step of a stage-0 bridge is at the
// seam onto its stage (that step lies level with the floor it meets, and the booster offer
// stops the player right there). It lives; one step further down is a foreign step and kills.
TEST(BridgeSeam, TheTopStepOfTheBridgeBelowIsPartOfTheStage) {
    struct Case {
        int fromTop;   // 0: the top step
        bool dies;
    };
    for (const Case& k : {Case{0, false}, Case{1, true}, Case{4, true}}) {
        SCOPED_TRACE("steps below the top: " + std::to_string(k.fromTop));
        RacerWorld w(FixtureLevel::Make());
        w.Start();
        CharacterController& c = w.PlayerCharacter();
        w.Place(0, {0.0f, FixtureLevel::FloorY(1, 10), FixtureLevel::FloorFront(1) + 3.0f});
        w.Step(3);
        ASSERT_EQ(c.stageNumber(), 1);

        const BridgeStep* top = nullptr;
        for (const BridgeStep* s : w.GetScene().FindComponents<BridgeStep>())
            if (s->stageNumber() == 0 && s->stepIndex() + 1 == static_cast<int>(s->Object().Parent()->ChildCount())) {
                top = s;
                break;
            }
        ASSERT_NE(top, nullptr);
        const SceneObject& steps = *top->Object().Parent();
        const SceneObject* at = steps.Child(steps.ChildCount() - 1 - static_cast<std::size_t>(k.fromTop));
        w.PlayerParts().body->SetKinematic(true);   // held on the step while the probe runs
        // A step reaches one depth up from its position. On the top step the racer stands at
        // its upper edge, against the floor, touching no other step.
        const float depth = steps.Child(1)->Position().z - steps.Child(0)->Position().z;
        w.Place(0, at->Position() + Vec3(0.0f, 0.0f, k.fromTop == 0 ? 0.8f * depth : 0.5f * depth));
        w.Step(3);
        EXPECT_EQ(c.isDead(), k.dies);
    }
}

}   // namespace
}   // namespace br::test
