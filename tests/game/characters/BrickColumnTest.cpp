/*
 * Tests the column of bricks a racer carries: its size at the start, its growth by an upgrade, its
 * shrinking, and the supply of bricks made in advance. New bricks join the end of the holder's
 * list and fly to a slot whose height is their index times 0.16, and removal takes from the end.
 * The world logs each removal as a racer's slot and a flag, so a test clears that log before the
 * part it measures. Options must be complete before the world is constructed from them.
 */
#include "game/bricks/ObjectPoolBase.h"
#include "game/flow/LevelManager.h"
#include "platform/scene/RoutineFramePool.h"
#include "tests/game/characters/RacerWorld.h"

namespace br::test {
namespace {

// The Amount upgrade's table: level 0 gives 5 bricks, level 1 gives 7.
RacerWorldOptions WithAmountTable(int opponents) {
    RacerWorldOptions o = RacerWorldOptions::Racers(true, opponents);
    // Set through the hook so that the table is in place before the level starts and the first
    // column is sized from it. The second number of each pair is the brick count.
    o.beforeAssembly = [](RacerWorld& w) { w.upgrades->amountData.priceValue = {{0, 5.0f}, {0, 7.0f}, {0, 7.0f}}; };
    return o;
}

TEST(BrickColumn, ALevelStartsWithTheAmountValueForThePlayerAndFewerForOpponents) {
    // The opponents' counts vary with the seed, so several are tried; each must give 0 to 4, below
    // the player's 5.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        RacerWorldOptions o = WithAmountTable(3);
        o.seed = seed;
        RacerWorld w(FixtureLevel::Make(), o);
        w.Start();
        EXPECT_EQ(w.PlayerCharacter().numberOfBricks(), 5);
        for (int slot = 1; slot <= 3; ++slot) {
            const int n = w.Racer(slot).character->numberOfBricks();
            EXPECT_GE(n, 0);
            EXPECT_LT(n, 5);
        }
    }
}

TEST(BrickColumn, BuyingAmountBetweenLevelsGrowsOnlyThePlayersColumnAtOnce) {
    RacerWorld w(FixtureLevel::Make(), WithAmountTable(1));
    w.Start();
    // Noted rather than assumed, since an opponent's starting count is random.
    const int opponent = w.Racer(1).character->numberOfBricks();
    w.upgrades->upgradeEvent.InvokeEvent(UpgradeType::Amount, 7.9f);   // truncated to 7
    EXPECT_EQ(w.PlayerCharacter().numberOfBricks(), 7);
    EXPECT_EQ(w.PlayerParts().brickHolder->initialBrickNumber(), "7");
    EXPECT_EQ(w.Racer(1).character->numberOfBricks(), opponent);
    // The two new bricks rise from the bottom of the column to the top slots.
    const auto& bricks = w.PlayerParts().brickHolder->bricks();
    // Slots count from zero, so the sixth and seventh bricks belong at 0.80 and 0.96. distance()
    // holds that goal at once, while the object itself is still at the column's foot, as the last
    // check shows.
    EXPECT_FLOAT_EQ(bricks[5]->distance(), 5 * 0.16f);
    EXPECT_FLOAT_EQ(bricks[6]->distance(), 6 * 0.16f);
    EXPECT_NEAR(glm::length(bricks[6]->Object().Position() - w.PlayerParts().brickHolder->Object().Position()), 0.0f,
                1e-4f);
}

// A column that grows during a race, and lands all at once, is served from what was made
// before the race: no brick copied, no routine frame from the heap for the trail fades.
TEST(BrickColumn, AFullColumnLandingTogetherUsesBricksAndFadesMadeBeforeTheRace) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    BrickHolder& holder = *w.PlayerParts().brickHolder;
    const std::size_t made = holder.pool->CountCreated();
    EXPECT_GE(made, BrickHolder::kPrewarmedBricks);
    const RoutineFramePool::Stats before = RoutineFramePool::GetStats();
    // Exactly as many bricks as are sure to have been made beforehand; a larger column could
    // rightly need new copies.
    holder.SetNumberOfBricks(static_cast<int>(BrickHolder::kPrewarmedBricks));
    const auto allLanded = [&holder] {
        // Asks for every brick to be fading at the same moment, which is when the most fade
        // routines are alive and the demand for frames peaks.
        for (const Brick* b : holder.bricks())
            if (!b->fading()) return false;
        return true;
    };
    EXPECT_TRUE(w.StepUntil(allLanded, 3.0f));
    EXPECT_EQ(holder.pool->CountCreated(), made);
    EXPECT_EQ(RoutineFramePool::GetStats().fromHeap, before.fromHeap);
}

TEST(BrickColumn, SettingFewerBricksRemovesFromTheTopAndReportsEach) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    BrickHolder& holder = *w.PlayerParts().brickHolder;
    holder.SetNumberOfBricks(12);
    // Kept as a pointer, to show that the same brick stays and not merely that four remain.
    Brick* fourth = holder.bricks()[3];
    w.log.removed.clear();
    holder.SetNumberOfBricks(4);
    EXPECT_EQ(holder.numberOfBricks(), 4);
    EXPECT_EQ(holder.bricks()[3], fourth) << "the bottom four stay";
    // From twelve to four is eight removals, each logged for slot 0 with the flag false.
    EXPECT_EQ(w.log.removed, (std::vector<std::pair<int, bool>>(8, {0, false})));
    // The chain stops at the first false: four calls succeed and the fifth finds the column empty.
    // The log then holds 8 + 4 = 12 entries, none for the failed call.
    EXPECT_FALSE(holder.RemoveBrick(false) && holder.RemoveBrick(false) && holder.RemoveBrick(false) &&
                 holder.RemoveBrick(false) && holder.RemoveBrick(false));
    EXPECT_EQ(w.log.removed.size(), 12u) << "removing from an empty column reports nothing";
}

TEST(BrickColumn, ABrickRemovedInFlightLeavesItsSlotToTheNextOne) {
    RacerWorld w(FixtureLevel::Make());
    w.Start();
    BrickHolder& holder = *w.PlayerParts().brickHolder;
    // Started three units away, so both bricks are still in flight when the upper one is removed.
    holder.AddBrick(holder.Object().Position() + Vec3(3.0f, 0.0f, 0.0f));
    holder.AddBrick(holder.Object().Position() + Vec3(3.0f, 0.0f, 0.0f));
    Brick* flying = holder.bricks()[1];
    ASSERT_TRUE(holder.RemoveBrick(false));
    // -1 marks a brick without a slot.
    EXPECT_FLOAT_EQ(flying->distance(), -1.0f);
    EXPECT_FALSE(flying->Object().ActiveSelf());
    holder.AddBrick(holder.Object().Position());
    // The new brick takes index 1 again and so 0.16; if the removed one still held its slot, this
    // would be 0.32.
    EXPECT_FLOAT_EQ(holder.bricks()[1]->distance(), 0.16f);
}

TEST(BrickColumn, GuideArrowsFollowThePlayersBricksOnTheFirstLevelOnly) {
    for (int levelNumber : {1, 2}) {
        SCOPED_TRACE(levelNumber);
        RacerWorldOptions o = RacerWorldOptions::Racers(true, 1);
        o.beforeAssembly = [](RacerWorld& w) {
            SceneObject& arrow = w.GetScene().CreateObject("Arrow");
            arrow.SetTag("GuideArrow");
            // The arrow's child is what gets shown and hidden, so it starts out inactive.
            w.GetScene().CreateObject("Pointer", &arrow).SetActive(false);
        };
        RacerWorld w(FixtureLevel::Make(), o);
        // The level number is the level manager's; one that is not in the scene answers it.
        LevelManager numbers;
        GameData data;
        data.levelNumber = std::to_string(levelNumber);
        numbers.LoadData(data);
        w.game->levelManager = &numbers;
        w.Start();
        SceneObject* pointer = w.GetScene().FindObjectsWithTag("GuideArrow").front()->Child(0);
        BrickHolder& holder = *w.PlayerParts().brickHolder;
        holder.AddBrick(holder.Object().Position());
        EXPECT_EQ(pointer->ActiveSelf(), levelNumber == 1);
        w.Racer(1).brickHolder->AddBrick(holder.Object().Position());
        // Takes the player's only brick while the opponent still carries one, so the pointer must
        // go by the player's column alone.
        holder.RemoveBrick(false);
        EXPECT_FALSE(pointer->ActiveSelf()) << "hidden again with the last brick; opponents never touch it";
        // numbers was declared after the world and is destroyed before it, so the pointer is
        // cleared while it is still valid.
        w.game->levelManager = nullptr;
    }
}

}   // namespace
}   // namespace br::test
