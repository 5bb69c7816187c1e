/*
 * Loads two level layouts in turn into one loose-brick world and checks that the second is laid
 * with the bricks of the first. Load instantiates a layout, initialises it and adds up the bricks
 * of its stages. Between the levels the test destroys the first one, raises Reset and runs a
 * frame, in that order, so the bricks are back in the pool before the next layout asks for them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/resources/ResourcesManager.h"
#include "tests/game/bricks/LooseBrickWorld.h"

namespace br {
namespace {

// Loads a shipped layout the way the level manager does, sets it up, and counts its bricks.
struct LoadedLevel {
    Level* level = nullptr;
    int bricks = 0;
};

LoadedLevel Load(test::LooseBrickWorld& world, int layout) {
    std::string error;
    Template resource = ResourcesManager::GetLevel(layout, &error);
    EXPECT_TRUE(resource.Valid()) << error;
    LoadedLevel loaded;
    // A failed EXPECT does not leave the function, so a layout that did not load has to return
    // here. The level stays null, and callers check it before use.
    if (!resource.Valid()) return loaded;
    loaded.level = resource.Instantiate(world.scene, world.level).GetComponent<Level>();
    const std::array<int, 5> coins{100, 150, 200, 250, 300};
    loaded.level->Init(
        coins, [](int) {}, [] {}, true);
    for (Stage* stage : loaded.level->stages()) loaded.bricks += stage->numberOfBricks();
    return loaded;
}

TEST(LevelBricks, NextLevelReusesEveryLooseBrickOfTheLastOne) {
    test::LooseBrickWorld world;
    LoadedLevel first = Load(world, 1);
    ASSERT_NE(first.level, nullptr);
    ASSERT_GT(first.bricks, 0);
    EXPECT_EQ(world.Created(), static_cast<std::size_t>(first.bricks));
    for (Stage* stage : first.level->stages())
        for (SceneObject* point : stage->brickPoints()) EXPECT_EQ(point->ChildCount(), 1u);

    // Reset: the level goes, its bricks come back to the pool first.
    world.scene.Destroy(first.level->Object());
    world.RaiseReset();
    world.Frame();
    EXPECT_EQ(world.manager->pool().CountInactive(), static_cast<std::size_t>(first.bricks));

    LoadedLevel second = Load(world, 2);
    ASSERT_NE(second.level, nullptr);
    // Copies are made only for a shortfall. If the first level had 40 bricks and the second 50, 50
    // would exist in all; with 50 and then 40 it would still be 50.
    const std::size_t wanted = static_cast<std::size_t>(std::max(first.bricks, second.bricks));
    EXPECT_EQ(world.Created(), wanted);
    for (Stage* stage : second.level->stages())
        for (int slot = 0; slot < Stage::kSlotCount; ++slot)
            for (SceneObject* point : stage->points[slot]) {
                ASSERT_EQ(point->ChildCount(), 1u);
                NewBrick* brick = point->Child(0)->GetComponent<NewBrick>();
                ASSERT_NE(brick, nullptr);
                // The points are grouped by racer slot, and each brick carries the slot of its
                // group, so a reused brick cannot keep its old number.
                EXPECT_EQ(brick->brickNumber(), slot);
                EXPECT_TRUE(brick->Object().ActiveSelf());
            }
}

}   // namespace
}   // namespace br
