/*
 * Pins down how the skin manager turns a saved record and the prices into unlocked flags, one
 * selected item for each type and a four-slot table, with slot 0 for the player and 1 to 3 for the
 * opponents. A test builds a SkinTestScene, calls Create to run the start-up steps, then compares
 * the record in memory, the file on disk, the shop's markers and the slots. Opponents are drawn by
 * seed, so the checks look at properties that hold for every draw, or repeat over seeds or rounds
 * until a change shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/game/appearance/SkinTestScene.h"

namespace br {
namespace {

using test::SkinTestScene;
using test::Unlocked;

// Works on its own copy, so the caller's slots keep their order for checks that depend on the
// position.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}
// Drops slot 0, the player's. The input must not be empty; Slots gives four entries.
std::vector<int> Opponents(const std::vector<int>& slots) { return {slots.begin() + 1, slots.end()}; }

TEST(SkinManager, FreshRecordUnlocksAndSelectsTheFreeFirstItemAndSavesIt) {
    SkinTestScene world({});
    // Without this check a file written while the scene is assembled could pass for the one that
    // start-up has to save.
    EXPECT_FALSE(world.SavedRecord().has_value());
    world.Create();

    const GameData& record = world.persistence->gameData();
    // The default prices are 0 followed by five times 100, so one flag out of six is set.
    EXPECT_EQ(record.colorData.skins, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(record.colorData.skinNumber, "0");
    EXPECT_EQ(record.hatData.skins, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(record.brickData.skins, (std::vector<bool>{true, false}));

    std::optional<GameData> saved = world.SavedRecord();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->colorData, record.colorData);
    EXPECT_EQ(saved->hatData, record.hatData);
    EXPECT_EQ(saved->brickData, record.brickData);

    EXPECT_TRUE(world.colors.markers[0]->ActiveSelf());
    EXPECT_EQ(world.colors.ShownMarkers(), 1);
    EXPECT_FALSE(world.colors.locks[0]->ActiveSelf());
    EXPECT_TRUE(world.colors.unlocks[0]->ActiveSelf());
    EXPECT_TRUE(world.colors.locks[1]->ActiveSelf());
    EXPECT_FALSE(world.colors.unlocks[1]->ActiveSelf());

    std::vector<int> slots = world.Slots(SkinType::Color);
    EXPECT_EQ(slots[0], 0);
    // Colours 1 to 3 are still locked here, yet the opponents wear them: with only the player's
    // colour unlocked, the draw falls back on locked colours. Sorting removes the order, which
    // depends on the seed.
    EXPECT_EQ(Sorted(Opponents(slots)), (std::vector<int>{1, 2, 3}));
    // Only hat 0 is unlocked and it is the player's: every opponent wears hat 0.
    EXPECT_EQ(world.Slots(SkinType::Hat), (std::vector<int>{0, 0, 0, 0}));
}

TEST(SkinManager, OpponentColourOrderDependsOnTheSeed) {
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SkinTestScene world({}, std::nullopt, seed);
        world.Create();
        seen.insert(world.Slots(SkinType::Color));
    }
    // Slot 0 is 0 for each seed, so a difference between tables comes from the opponents. Three
    // colours have six possible orders, and two different ones among the twelve seeds are enough.
    EXPECT_GT(seen.size(), 1u);
}

TEST(SkinManager, SeveralFreeItemsAreAllUnlockedAndTheLastEndsSelected) {
    SkinTestScene::Prices prices;
    // A price of zero or less counts as free, so items 0, 2 and 3 are unlocked, the one at -5
    // included. Each newly unlocked free item is selected in turn, which leaves 3 as the final
    // choice.
    prices.colors = {0, 50, 0, -5, 100};
    SkinTestScene world(prices);
    world.Create();

    EXPECT_EQ(world.persistence->gameData().colorData.skins, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(world.persistence->gameData().colorData.skinNumber, "3");
    EXPECT_EQ(world.SavedRecord()->colorData.skinNumber, "3");
    EXPECT_TRUE(world.colors.markers[3]->ActiveSelf());
    EXPECT_EQ(world.colors.ShownMarkers(), 1);
    EXPECT_EQ(world.Slots(SkinType::Color)[0], 3);
}

TEST(SkinManager, StoredRecordKeepsItsChoicesAndAFreeUnlockedItemIsNotSelectedAgain) {
    GameData saved;
    // Colour 0 is free but already unlocked, and the stored choice is 1. If start-up selected free
    // items regardless of their flag, the choice would jump back to 0.
    saved.colorData = Unlocked({true, true, false, false, false, false}, "1");
    saved.hatData = Unlocked({true}, "0");   // shorter than the catalogue: flags kept, rest locked
    SkinTestScene world({}, saved);
    world.Create();

    EXPECT_EQ(world.persistence->gameData().colorData.skinNumber, "1");
    EXPECT_TRUE(world.colors.markers[1]->ActiveSelf());
    EXPECT_FALSE(world.colors.markers[0]->ActiveSelf());
    EXPECT_EQ(world.colors.ShownMarkers(), 1);
    EXPECT_EQ(world.persistence->gameData().hatData.skins, (std::vector<bool>{true, false, false}));
    const std::vector<int> slots = world.Slots(SkinType::Color);
    EXPECT_EQ(slots[0], 1);
    // The player keeps 1, so no opponent may have it even though it is one of the unlocked
    // colours.
    EXPECT_EQ(std::count(slots.begin() + 1, slots.end(), 1), 0);
}

TEST(SkinManager, PlayerColourOutsideTheStarterSetLeavesOpponentsThreeStarterColours) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        GameData saved;
        saved.colorData = Unlocked({false, false, false, false, false, true}, "5");
        SkinTestScene::Prices prices;
        // No price is zero or less, so start-up unlocks and selects nothing and the stored choice
        // of 5 stands.
        prices.colors = {100, 100, 100, 100, 100, 100};
        SkinTestScene world(prices, saved, seed);
        world.Create();
        std::vector<int> slots = world.Slots(SkinType::Color);
        ASSERT_EQ(slots[0], 5) << "seed " << seed;
        std::vector<int> opponents = Sorted(Opponents(slots));
        // Sorting puts equal colours next to each other, so finding no equal neighbours means that
        // the three opponents differ. For example {1, 3, 1} would become {1, 1, 3} and fail.
        EXPECT_TRUE(std::adjacent_find(opponents.begin(), opponents.end()) == opponents.end()) << "seed " << seed;
        // Colour 5 is the only unlocked one and the player wears it, so the opponents are drawn
        // from 0 to 3, locked or not.
        for (int c : opponents) EXPECT_TRUE(c >= 0 && c <= 3) << "seed " << seed << " colour " << c;
    }
}

TEST(SkinManager, OpponentColoursAreDistinctAndNeverThePlayers) {
    // Many unlocked colours, the player on one of the starter colours.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        GameData saved;
        saved.colorData = Unlocked({true, true, true, true, true, true, true, true}, "2");
        SkinTestScene::Prices prices;
        prices.colors = {0, 10, 10, 10, 10, 10, 10, 10};
        SkinTestScene world(prices, saved, seed);
        world.Create();
        std::vector<int> slots = world.Slots(SkinType::Color);
        // A set drops duplicates: four slots that still give four members prove that the opponents
        // differ from each other and from the player.
        std::set<int> distinct(slots.begin(), slots.end());
        EXPECT_EQ(slots[0], 2);
        EXPECT_EQ(distinct.size(), 4u) << "seed " << seed;
    }
}

TEST(SkinManager, SlotLookupOutsideTheTableGivesZeroAndBricksReadTheHatTable) {
    GameData saved;
    saved.hatData = Unlocked({true, true, true, true, true}, "0");
    SkinTestScene::Prices prices;
    prices.hats = {0, 10, 10, 10, 10};
    SkinTestScene world(prices, saved);
    EXPECT_EQ(world.skins->GetColorSkinNumber(SkinType::Color, 1), 0);   // before the first draw
    world.Create();

    EXPECT_EQ(world.skins->GetColorSkinNumber(SkinType::Color, -1), 0);
    // Valid slots are 0 to 3, so 4 is the first index past the end and -1 the first one before the
    // start.
    EXPECT_EQ(world.skins->GetColorSkinNumber(SkinType::Color, 4), 0);
    const int hat2 = world.skins->GetColorSkinNumber(SkinType::Hat, 2);
    EXPECT_NE(hat2, 0);   // hats 1..4 are unlocked and the player wears 0
    // hat2 is known not to be 0, so this can't pass by way of the zero that an invalid lookup
    // returns.
    EXPECT_EQ(world.skins->GetColorSkinNumber(SkinType::Brick, 2), hat2);
}

TEST(SkinManager, WinAndGameOverRedrawTheOpponentsAndKeepThePlayer) {
    for (GameEventType event : {GameEventType::LevelWon, GameEventType::GameOver}) {
        GameData saved;
        // With ten unlocked items and none of them free, the stored choices survive start-up and
        // the opponents have nine others to draw from.
        saved.colorData = Unlocked(std::vector<bool>(10, true), "7");
        saved.hatData = Unlocked(std::vector<bool>(10, true), "4");
        SkinTestScene::Prices prices;
        prices.colors = std::vector<int>(10, 10);
        prices.hats = std::vector<int>(10, 10);
        SkinTestScene world(prices, saved);
        world.Create();
        const std::vector<int> colorsBefore = world.Slots(SkinType::Color);
        const std::vector<int> hatsBefore = world.Slots(SkinType::Hat);

        bool colorsChanged = false, hatsChanged = false;
        // A single redraw may happen to repeat the old table. The flags therefore collect any
        // difference over ten rounds, while the player's slots are checked in each round.
        for (int round = 0; round < 10; ++round) {
            world.game->gameEvent.InvokeEvent(event);
            std::vector<int> colors = world.Slots(SkinType::Color);
            std::vector<int> hats = world.Slots(SkinType::Hat);
            ASSERT_EQ(colors[0], 7);
            ASSERT_EQ(hats[0], 4);
            colorsChanged |= colors != colorsBefore;
            hatsChanged |= hats != hatsBefore;
        }
        EXPECT_TRUE(colorsChanged) << static_cast<int>(event);
        EXPECT_TRUE(hatsChanged) << static_cast<int>(event);
    }
}

TEST(SkinManager, SelectingAColourSavesRedrawsThenNotifiesLaterListenersInOrder) {
    SkinTestScene world({});
    world.Create();
    SkinItem* item4 = world.colors.items[4];
    // Unlocking writes the record by itself: the flag is read back from the file before anything
    // is selected.
    item4->Unlock();
    EXPECT_TRUE(world.SavedRecord()->colorData.skins[4]);
    EXPECT_FALSE(item4->IsLocked());

    std::vector<std::string> calls;
    // Keeps the three subscriptions together until the test ends. It is declared after calls, so
    // it is destroyed before the vector that the listeners write to.
    Subscriptions held;
    held += world.skins->SubscribeChangeSkinEvent(
        [&](int n) {
            // The slot table is already redrawn when an ordinary listener runs.
            calls.push_back("first " + std::to_string(n) +
                            " slot0=" + std::to_string(world.skins->GetColorSkinNumber(SkinType::Color, 0)));
        },
        SkinType::Color);
    held += world.skins->SubscribeChangeSkinEvent([&](int n) { calls.push_back("second " + std::to_string(n)); },
                                                  SkinType::Color);
    held += world.skins->SubscribeChangeSkinEvent([&](int n) { calls.push_back("hat " + std::to_string(n)); },
                                                  SkinType::Hat);
    const std::vector<int> hatsBefore = world.Slots(SkinType::Hat);

    item4->Select();

    // "slot0=4" shows that the table was redrawn before the first listener ran. The hat listener
    // adds no entry because a colour selection notifies colour listeners only.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4 slot0=4", "second 4"}));
    EXPECT_EQ(world.SavedRecord()->colorData.skinNumber, "4");
    EXPECT_EQ(world.skins->GetSkinNumber(SkinType::Color), 4);
    std::vector<int> slots = world.Slots(SkinType::Color);
    // The one 4 is the player's in slot 0, so an opponent that wore colour 4 before has been given
    // another.
    EXPECT_EQ(std::count(slots.begin(), slots.end(), 4), 1);
    EXPECT_TRUE(world.colors.markers[4]->ActiveSelf());
    EXPECT_EQ(world.colors.ShownMarkers(), 1);
    EXPECT_EQ(world.Slots(SkinType::Hat), hatsBefore);
}

TEST(SkinManager, SelectingABrickLookRedrawsNoSlotTable) {
    GameData saved;
    saved.colorData = Unlocked(std::vector<bool>(6, true), "0");
    saved.hatData = Unlocked(std::vector<bool>(3, true), "0");
    saved.brickData = Unlocked({true, true}, "0");
    SkinTestScene world({}, saved);
    world.Create();
    const std::vector<int> colors = world.Slots(SkinType::Color);
    const std::vector<int> hats = world.Slots(SkinType::Hat);
    int heard = -1;
    Subscription heardBricks = world.skins->SubscribeChangeSkinEvent([&](int n) { heard = n; }, SkinType::Brick);

    // One unwanted redraw could by chance give the same tables again; five selections make that
    // much less likely to go unnoticed.
    for (int i = 0; i < 5; ++i) world.bricks.items[1]->Select();

    // heard starts at -1, which is no item number, so a 1 here must come from the listener.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(world.skins->GetSkinNumber(SkinType::Brick), 1);
    EXPECT_EQ(world.SavedRecord()->brickData.skinNumber, "1");
    EXPECT_EQ(world.Slots(SkinType::Color), colors);
    EXPECT_EQ(world.Slots(SkinType::Hat), hats);
}

TEST(SkinManager, LockedItemCannotBeSelected) {
    SkinTestScene world({});
    world.Create();
    // The whole stored record is kept for comparison, so a refused selection that still changed
    // the file would show up at the end.
    const std::optional<GameData> before = world.SavedRecord();
    int heard = 0;
    Subscription heardColours = world.skins->SubscribeChangeSkinEvent([&](int) { ++heard; }, SkinType::Color);

    // Colour 2 costs 100 and was never unlocked, so the call has to return with no change to
    // choice, markers or listeners.
    world.colors.items[2]->Select();

    EXPECT_EQ(heard, 0);
    EXPECT_EQ(world.skins->GetSkinNumber(SkinType::Color), 0);
    EXPECT_FALSE(world.colors.markers[2]->ActiveSelf());
    EXPECT_TRUE(world.colors.markers[0]->ActiveSelf());
    EXPECT_EQ(world.SavedRecord(), before);
}

TEST(SkinManager, UnsubscribedListenerIsNotCalled) {
    SkinTestScene world({});
    world.Create();
    int heard = 0;
    Subscription subscription = world.skins->SubscribeChangeSkinEvent([&](int) { ++heard; }, SkinType::Hat);
    world.skins->UnsubscribeChangeSkinEvent(subscription, SkinType::Hat);
    // Hat 0 is unlocked at start-up, so this selection isn't refused for a lock.
    world.hats.items[0]->Select();
    EXPECT_EQ(heard, 0);
}

TEST(SkinItem, WithoutCatalogueItCountsAsLockedAndShowsTheLockedLook) {
    Scene scene;
    SceneObject& o = scene.CreateObject("item");
    SkinItem& item = o.AddComponent<SkinItem>();
    item.lockObject = &scene.CreateObject("lock", &o);
    item.unlockObject = &scene.CreateObject("unlock", &o);
    // Starts in the opposite of the expected look, so the active lock below must come from the
    // item's own refresh.
    item.lockObject->SetActive(false);
    scene.Tick(1.0f / 60);   // the look is refreshed before the first frame
    EXPECT_TRUE(item.IsLocked());
    EXPECT_TRUE(item.lockObject->ActiveSelf());
    EXPECT_FALSE(item.unlockObject->ActiveSelf());
}

}   // namespace
}   // namespace br
