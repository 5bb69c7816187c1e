/*
 * Runs the upgrades in the whole game scene with the tables the game ships. One test buys through
 * the home screen buttons, first with coins and then with an ad, and compares the balance, the
 * level and the save. The other writes a save before the scene starts and checks that the values
 * of its levels reach the player and the three opponents. Expected numbers are read from the
 * tables, so changed prices or values need no edits here as long as the preconditions asserted
 * along the way still hold.
 */
#include <gtest/gtest.h>

#include "game/characters/CharacterController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/characters/Player.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeConfig.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/core/Paths.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br {
namespace {

// The upgrades as the game scene assembles them, from the shipped tables.
TEST(UpgradesInTheGame, TheHomeScreenButtonsBuyWithCoinsOrAnAdAndTheLevelsAreSaved) {
    test::GameSceneFixture game;
    test::RecordingServices& services = game.RecordServices();
    game.Start();
    game.Step(2);
    const UpgradeRefs& r = game.Refs().upgrades;
    const UpgradeConfig tables = UpgradeConfig::Load(Paths::Asset("config"));
    ASSERT_NE(r.upgradeManager, nullptr);
    EXPECT_EQ(r.buttonRow->Parent(), game.Refs().flow.homePanel);
    // The index doubles as the UpgradeType. A fresh save is at level 0, which is shown as 1 and
    // priced by entry 0.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.buttons[i]->levelText->text, "1");
        EXPECT_EQ(r.buttons[i]->priceText->text, std::to_string(tables.Of(static_cast<UpgradeType>(i))[0].price));
    }

    // A fresh game's coins pay for the cheapest first level.
    CoinManager& coins = *game.Refs().economy.coinManager;
    const int start = coins.numberOfCoins();
    const int price = tables.amount[0].price;
    ASSERT_LE(price, start);
    ASSERT_TRUE(r.uiButtons[0]->Click());
    EXPECT_EQ(coins.numberOfCoins(), start - price);
    EXPECT_EQ(r.buttons[0]->levelText->text, "2");

    // What is left does not cover the next level: it is offered for an ad.
    while (coins.numberOfCoins() >= r.upgradeManager->amountData.price()) r.uiButtons[0]->Click();
    const int balance = coins.numberOfCoins();
    // Copied now, because the purchase by ad changes levelNumber.
    const std::string level = r.upgradeManager->amountData.levelNumber;
    // The ad offer needs a price within the limit, so this guards what the shipped tables must
    // provide for the rest of the test.
    ASSERT_LE(r.upgradeManager->amountData.price(), UpgradeManager::_maxCoinForAd);
    EXPECT_TRUE(r.buttons[0]->adObject->ActiveSelf());
    services.ads.FinishLoad(AdType::Rewarded);
    ASSERT_TRUE(r.uiButtons[0]->Click());
    services.ads.Complete();
    // A level bought with an ad costs no coins.
    EXPECT_EQ(coins.numberOfCoins(), balance);
    EXPECT_EQ(r.upgradeManager->amountData.LevelNumber(), std::stoi(level) + 1);

    const GameData saved = game.Saved();
    EXPECT_EQ(saved.amountUpgradeLevelNumber, r.upgradeManager->amountData.levelNumber);
    EXPECT_EQ(saved.numberOfCoins, std::to_string(balance));
}

// The saved levels' values reach every racer at start-up, before the first race is set up.
TEST(UpgradesInTheGame, TheStartUpAnnouncementReachesThePlayerAndTheOpponents) {
    test::GameSceneFixture game;
    GameData saved;
    // Three different levels, so a value taken from the wrong upgrade's level is more likely to
    // show.
    saved.amountUpgradeLevelNumber = "3";
    saved.speedUpgradeLevelNumber = "2";
    saved.pushUpgradeLevelNumber = "1";
    ASSERT_TRUE(FileDataHandler<GameData>(game.dir.Path(), "data.json").Save(saved));
    game.Start();
    LevelManager& levels = *game.Refs().levelManager;
    // Waits up to 120 frames, 2 s at 1/60 s, for the racers to be set up.
    for (int i = 0; i < 120 && !levels.charactersReady(); ++i) game.Step();
    ASSERT_TRUE(levels.charactersReady());

    const UpgradeConfig tables = UpgradeConfig::Load(Paths::Asset("config"));
    // The saved number is the table index itself: level 2 reads entry 2, the third one.
    const float speed = tables.speed[2].value;
    const float push = tables.push[1].value;
    const int bricks = static_cast<int>(tables.amount[3].value);
    // An opponent must hold fewer bricks than this, which is impossible if the upgrade gives none.
    ASSERT_GT(bricks, 0);
    CharacterController& player = *levels.characters()[0];
    EXPECT_EQ(player.numberOfBricks(), bricks);
    // The upgrade is added to the player's own base speed and does not replace it.
    EXPECT_FLOAT_EQ(player.additionalSpeed(), Player::_additionalSpeed + speed);
    EXPECT_FLOAT_EQ(player.hitPower(), 3.0f + push);
    for (NonPlayerCharacter* opponent : {levels.nonPlayer1, levels.nonPlayer2, levels.nonPlayer3}) {
        ASSERT_NE(opponent, nullptr);
        EXPECT_FLOAT_EQ(opponent->upgradeSpeed(), speed);
        EXPECT_FLOAT_EQ(opponent->character->hitPower(), 3.0f + push);
        // An opponent starts with fewer bricks than the player's upgrade gives, drawn at random.
        EXPECT_LT(opponent->character->numberOfBricks(), bricks);
    }
}

}   // namespace
}   // namespace br
