/*
 * Follows loose bricks through their whole life: laid on a point by the manager, recoloured or
 * removed, returned to the pool and laid again. LooseBrickWorld supplies the scene, the manager
 * and four points under a level. A brick goes back either by its own Reset or through the game's
 * Reset event, and the tests check that the two never release it twice. The count of created
 * bricks is the main evidence that bricks are reused and not copied.
 */
#include <gtest/gtest.h>

#include "game/appearance/ColorSelector.h"
#include "game/bricks/Brick.h"
#include "game/resources/ResourcesManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/bricks/LooseBrickWorld.h"

namespace br {
namespace {

using test::LooseBrickWorld;

MeshRenderer& RendererOf(NewBrick& brick) { return *brick.brick->colorSelector->renderers.at(0); }

// The manager stands away from the origin, so a world position of zero shows that the brick itself
// was moved there and did not just land on its new parent.
void ExpectPooled(const LooseBrickWorld& world, NewBrick& brick) {
    EXPECT_FALSE(brick.Object().ActiveSelf());
    EXPECT_EQ(brick.Object().Parent(), &world.ManagerObject());
    EXPECT_EQ(brick.Object().Position(), Vec3(0.0f));
    EXPECT_TRUE(brick.InPool());
}

TEST(NewBrickManager, FirstBrickIsANewCopyAndACollectedOneIsReused) {
    LooseBrickWorld world;
    NewBrick* first = world.Lay(0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.Created(), 1u);
    EXPECT_TRUE(first->Object().CompareTag("NewBrick"));
    EXPECT_EQ(first->Object().Parent(), world.points[0]);
    EXPECT_EQ(first->Object().Position(), world.points[0]->Position());
    EXPECT_TRUE(first->Object().ActiveSelf());
    EXPECT_EQ(first->brickNumber(), 1);
    EXPECT_EQ(first->animator->CurrentState(), NewBrick::kShowState);

    first->Reset();   // what a racer does when it collects the brick
    ExpectPooled(world, *first);

    // Point and colour both differ from the first laying, so values left over from then would fail
    // the checks below.
    NewBrick* next = world.Lay(2, 3);
    EXPECT_EQ(next, first);
    EXPECT_EQ(world.Created(), 1u);
    EXPECT_EQ(next->Object().Parent(), world.points[2]);
    EXPECT_EQ(next->Object().Position(), world.points[2]->Position());
    EXPECT_EQ(next->brickNumber(), 3);
}

TEST(NewBrickManager, ARaceStartsWithSpareBricksWaitingBeyondTheLaidOnes) {
    LooseBrickWorld world;
    NewBrick* laid[4];
    for (int i = 0; i < 4; ++i) laid[i] = world.Lay(i, i);
    const std::size_t spare = NewBrickManager::kSpareBricks;
    world.skins.game->PlayGame();
    // The laid bricks are in use and do not count as waiting, so starting the race has to add
    // kSpareBricks on top of the four.
    EXPECT_EQ(world.manager->pool().CountInactive(), spare);
    EXPECT_EQ(world.Created(), 4u + spare);
    world.skins.game->PlayGame();   // a race resumed after a pause starts nothing new
    EXPECT_EQ(world.Created(), 4u + spare);
    world.Frame();

    // A dropped column takes waiting bricks: no copy, and each one comes out as laid.
    for (std::size_t i = 0; i < spare; ++i) {
        // The loop takes exactly as many bricks as are waiting, so the pool ends up empty with the
        // created count unchanged.
        NewBrick* b = world.manager->SetNewBrick(world.level, {1.0f, 2.0f, 3.0f}, -1, false);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->Object().ActiveInHierarchy());
        EXPECT_EQ(b->Object().Parent(), world.level);
        EXPECT_FALSE(b->myRigidbody->IsKinematic());
        EXPECT_FALSE(b->myCollider->IsTrigger());
        for (NewBrick* l : laid) EXPECT_NE(b, l);
    }
    EXPECT_EQ(world.Created(), 4u + spare);
}

TEST(NewBrickManager, FormWithoutParentLeavesTheBrickUnderTheManager) {
    LooseBrickWorld world;
    NewBrick* brick = world.manager->SetNewBrick(Vec3(1.0f, 2.0f, 3.0f), 0, true);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->Object().Parent(), &world.ManagerObject());
    // The position is in world space: it comes out as given although the parent is far from the
    // origin.
    EXPECT_EQ(brick->Object().Position(), Vec3(1.0f, 2.0f, 3.0f));
}

TEST(NewBrick, CollectedThenResetIsNotReleasedTwice) {
    LooseBrickWorld world;
    // The capture has to exist before the bricks are reset, or a warning logged then would be
    // missed.
    LogCapture log;
    NewBrick* collected = world.Lay(0, 0);
    NewBrick* lying = world.Lay(1, 0);
    collected->Reset();
    // The collected brick is already pooled when the event arrives, so only the lying one may be
    // released. A second release would make the inactive count 3 and could hand the same brick out
    // twice.
    world.RaiseReset();

    EXPECT_FALSE(log.Contains("released twice"));
    EXPECT_EQ(world.manager->pool().CountInactive(), 2u);
    ExpectPooled(world, *lying);
    // Both come back, one each, before anything new is made.
    NewBrick* a = world.Lay(0, 2);
    NewBrick* b = world.Lay(1, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(world.Created(), 2u);
}

TEST(NewBrick, KinematicRestsAsATriggerAndDynamicFallsAsASolidBody) {
    LooseBrickWorld world;
    NewBrick* brick = world.Lay(0, -1, false);
    EXPECT_FALSE(brick->myRigidbody->IsKinematic());
    EXPECT_FALSE(brick->myCollider->IsTrigger());
    const float startY = brick->Object().Position().y;
    // Twenty frames are a third of a second, long enough for a free fall to pass the margin of 0.1
    // clearly.
    for (int i = 0; i < 20; ++i) world.Frame();
    EXPECT_LT(brick->Object().Position().y, startY - 0.1f);   // nothing under it: it falls

    brick->Reset();
    // The same brick now has to turn from a falling body into a resting trigger. Motion left from
    // the fall would shift it during the next twenty frames.
    NewBrick* again = world.Lay(1, 2, true);
    ASSERT_EQ(again, brick);
    EXPECT_TRUE(again->myRigidbody->IsKinematic());
    EXPECT_TRUE(again->myCollider->IsTrigger());
    const Vec3 rest = again->Object().Position();
    for (int i = 0; i < 20; ++i) world.Frame();
    EXPECT_EQ(again->Object().Position(), rest);
}

TEST(NewBrick, RecolouredInPlaceKeepsItsParentAndPosition) {
    LooseBrickWorld world;
    NewBrick* brick = world.Lay(3, 1);
    const Vec3 position = brick->Object().Position();
    const int drawn2 = world.skins.skins->GetColorSkinNumber(SkinType::Color, 2);

    // Init is called directly, without going through the manager, so only the colour and the
    // physics mode are set again and the brick stays where it lies.
    brick->Init(2, true);

    EXPECT_EQ(brick->brickNumber(), 2);
    EXPECT_EQ(brick->Object().Parent(), world.points[3]);
    EXPECT_EQ(brick->Object().Position(), position);
    EXPECT_EQ(RendererOf(*brick).SharedMaterial(), ResourcesManager::GetMaterial(drawn2));
}

TEST(NewBrick, ColourOfEachSlotAndOfNeutralBricks) {
    LooseBrickWorld world;
    for (int slot = -1; slot < 4; ++slot) {
        NewBrick* brick = world.Lay(0, slot);
        // A negative slot is itself the material number, while slots 0 to 3 go through the drawn
        // skins.
        const int number = slot < 0 ? slot : world.skins.skins->GetColorSkinNumber(SkinType::Color, slot);
        ASSERT_NE(ResourcesManager::GetMaterial(number), nullptr) << number;
        EXPECT_EQ(RendererOf(*brick).SharedMaterial(), ResourcesManager::GetMaterial(number)) << "slot " << slot;
        // Returning the brick each time means that one brick is recoloured through all five
        // values, so a colour that stuck would show.
        brick->Reset();
    }
}

TEST(NewBrick, RemoveTakesOnlyItsOwnColourOrANeutralBrick) {
    struct Case {
        int brickColour;
        int asker;
        bool removed;
    };
    // A brick goes if its colour equals the asker's or is -1. The rule is one-sided: an asker of
    // -1 cannot take a brick of colour 0.
    const Case cases[] = {{1, 2, false}, {1, 1, true}, {-1, 2, true}, {-1, 0, true}, {0, -1, false}};
    for (const Case& c : cases) {
        LooseBrickWorld world;
        NewBrick* brick = world.Lay(0, c.brickColour);
        EXPECT_EQ(brick->Remove(c.asker), c.removed) << c.brickColour << " asked by " << c.asker;
        if (c.removed) {
            ExpectPooled(world, *brick);
        } else {
            EXPECT_TRUE(brick->Object().ActiveSelf());
            EXPECT_EQ(brick->Object().Parent(), world.points[0]);
        }
    }
}

TEST(NewBrick, ResetEventPoolsBricksOnHiddenPointsAndOnALevelBeingDestroyed) {
    LooseBrickWorld world;
    NewBrick* shown = world.Lay(0, 0);
    NewBrick* hidden = world.Lay(1, 1);
    NewBrick* scattered = world.manager->SetNewBrick(world.level, Vec3(0.0f, 5.0f, 0.0f), -1, false);
    // The brick below this point is now inactive in the hierarchy although its own object is still
    // switched on. It has to hear the Reset all the same.
    world.points[1]->SetActive(false);   // another racer's bricks, hidden on this stage

    // The level manager destroys the level first; the bricks' own listeners run after it.
    world.scene.Destroy(*world.level);
    world.RaiseReset();
    world.Frame();   // the level goes at the end of the frame; the bricks must not go with it

    for (NewBrick* b : {shown, hidden, scattered}) ExpectPooled(world, *b);
    EXPECT_EQ(world.manager->pool().CountInactive(), 3u);

    SceneObject& nextPoint = world.scene.CreateObject("NextLevelPoint");
    for (int i = 0; i < 3; ++i) {
        NewBrick* b = world.manager->SetNewBrick(&nextPoint, Vec3(0.0f), i, true);
        // Any of the three may come out first, so the test does not depend on the order in which
        // the pool hands bricks back.
        EXPECT_TRUE(b == shown || b == hidden || b == scattered);
        EXPECT_TRUE(b->Object().ActiveInHierarchy());
    }
    EXPECT_EQ(world.Created(), 3u);
}

TEST(NewBrick, BrickDestroyedWithItsLevelLeavesNoListenerBehind) {
    LooseBrickWorld world;
    world.Lay(0, 0);
    // Counted with the brick already laid, so its listener is included and exactly one fewer is
    // expected once it is gone.
    const std::size_t listeners = world.skins.game->gameEvent.ListenerCount(GameEventType::Reset);
    // A level destroyed without a Reset takes its bricks with it.
    world.scene.Destroy(*world.level);
    world.Frame();
    EXPECT_EQ(world.skins.game->gameEvent.ListenerCount(GameEventType::Reset), listeners - 1);
    world.RaiseReset();   // must not reach the freed brick (ASan)
}

}   // namespace
}   // namespace br
