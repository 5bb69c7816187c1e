#include <gtest/gtest.h>

#include "tests/game/race/RaceWorld.h"

namespace br::test {
namespace {

int CountActiveBricks(Scene& scene, const SceneObject* under, bool inside) {
    int n = 0;
    for (NewBrick* b : scene.FindComponents<NewBrick>(true)) {
        if (!b->Object().ActiveSelf()) continue;
        const bool in = under && b->Object().IsChildOf(*under);
        n += in == inside ? 1 : 0;
    }
    return n;
}

// The racers collect and lay for a while, then the level is reloaded: nothing of the old
// level is left, every loose brick in play lies on the new level's brick points, the racers
// stand at their starts with a fresh stack, and nothing lies outside the level.
TEST(LevelLifecycle, ResetTearsDownWithoutStaleBricks) {
    RaceWorld w({SaveAt(3, 3)});
    w.Start();
    const ObjectId oldLevel = w.levelManager->currentLevel()->Object().Id();
    std::array<int, 4> startingStack{};
    for (int slot = 0; slot < 4; ++slot) startingStack[static_cast<std::size_t>(slot)] = w.Racer(slot).numberOfBricks();
    w.game->PlayGame();
    w.StepSeconds(12.0f);   // the opponents pick up bricks and lay steps
    int carried = 0;
    for (int slot = 1; slot < 4; ++slot) carried += w.Racer(slot).numberOfBricks();
    ASSERT_GT(carried, 0) << "the opponents should be carrying bricks before the reset";

    // The level copy and its decorations.
    std::vector<ObjectId> oldCopies;
    for (const SceneObject* child : w.flow.levelParent->Children()) oldCopies.push_back(child->Id());
    w.game->LoadLevel();
    // The old level goes at the end of the first frame; the mesh and the racers follow.
    ASSERT_TRUE(w.StepUntil([&] { return w.levelManager->charactersReady(); }, 0.1));
    EXPECT_EQ(w.GetScene().Resolve(oldLevel), nullptr);
    for (ObjectId id : oldCopies) EXPECT_EQ(w.GetScene().Resolve(id), nullptr) << "a copy of the old level is left";
    ASSERT_NE(w.levelManager->currentLevel(), nullptr);
    EXPECT_EQ(w.flow.levelParent->ChildCount(), oldCopies.size()) << "one new copy for each old one";

    const SceneObject& level = w.levelManager->currentLevel()->Object();
    EXPECT_EQ(CountActiveBricks(w.GetScene(), &level, false), 0) << "bricks left outside the new level";
    for (int slot = 0; slot < 4; ++slot) {
        CharacterController& racer = w.Racer(slot);
        EXPECT_EQ(racer.stageNumber(), 0);
        EXPECT_FALSE(racer.isDead());
        EXPECT_EQ(racer.numberOfBricks(), startingStack[static_cast<std::size_t>(slot)]) << "slot " << slot;
        EXPECT_LT(math::Distance(racer.Object().Position(), kRacerStartPoints[static_cast<std::size_t>(slot)]), 0.05f);
        // Each colour lies on its own points of stage 0, no more than it was dealt.
        Stage& stage0 = *w.levelManager->currentLevel()->stages()[0];
        EXPECT_EQ(w.LooseBricks(slot, 0), stage0.GetNumberOfNewBricks(slot)) << "slot " << slot;
    }
}

}   // namespace
}   // namespace br::test
