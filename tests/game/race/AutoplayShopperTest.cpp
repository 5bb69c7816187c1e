#include <gtest/gtest.h>

#include <numeric>

#include "game/bot/AutoplayShopper.h"
#include "game/economy/ChanceChest.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {
namespace {

// The autoplay bot's life between races, in the real game scene: with three keys saved, the
// chance chest panel opens with the first level; the bot taps chests until the keys run out,
// leaves the panel, and only then starts the race.
TEST(AutoplayShopper, TapsChestsUntilTheKeysRunOutThenLeavesBeforeTheRace) {
    GameSceneFixture game;
    GameData saved;
    saved.numberOfKey = "3";
    saved.numberOfCoins = "100";
    ASSERT_TRUE(game.Save(saved));
    game.options.autoplay = true;
    game.options.autoplayContinues = true;
    game.Start();
    game.Step();

    const GameSceneRefs& r = game.Refs();
    AutoplayShopper& shopper = *r.autoplayShopper;
    LevelManager& levels = *r.levelManager;
    ASSERT_TRUE(r.economy.chanceChestPanel->ActiveSelf());
    bool heldWhileOpen = false;
    double closedAt = -1.0;
    for (int i = 0; i < 60 * 30 && levels.race().playTime < 0.0; ++i) {
        game.Step();
        const bool open = r.economy.chanceChestPanel->ActiveSelf();
        if (open && levels.charactersReady()) heldWhileOpen |= !r.flow.playButton->interactable;
        if (!open && closedAt < 0.0) closedAt = game.session->Time();
    }

    EXPECT_EQ(shopper.chestsOpened(), 3);
    int opened = 0;
    for (const ChanceChest* chest : r.economy.chanceChests) opened += chest->chestHasOpened() ? 1 : 0;
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(ChestKeyManager::Instance()->numberOfKey(), 0);
    ASSERT_GE(closedAt, 0.0) << "the panel was never left";
    EXPECT_TRUE(heldWhileOpen);
    ASSERT_GE(levels.race().playTime, 0.0) << "the race never started";
    EXPECT_GT(levels.race().playTime, closedAt);
    EXPECT_TRUE(r.flow.playButton->interactable);

    // Every prize is in the ledger of this first level visit, and on the balance.
    const std::vector<int>& paid = shopper.paidPerVisit();
    ASSERT_FALSE(paid.empty());
    EXPECT_GE(paid[0], 3 * 25);
    EXPECT_EQ(r.economy.coinManager->numberOfCoins(), 100 + std::accumulate(paid.begin(), paid.end(), 0));
}

}   // namespace
}   // namespace br::test
