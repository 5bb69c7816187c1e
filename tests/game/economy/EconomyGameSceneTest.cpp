/*
 * Runs the economy inside the real game scene to check that its parts are wired to the save, the
 * level flow and the counters on screen. Each test writes a save record, starts the game from it,
 * and then acts through the same buttons and managers that play uses. Results are read from the
 * counters, from the game's events and from the saved record. The save has to be written, and the
 * recording services put in place, before the game starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/economy/ChestKey.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/LevelCoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br {
namespace {

// The real game scene, headless, with a saved record to start from.
class EconomyGameScene : public ::testing::Test {
protected:
    // Saving comes first because the record is read at the start; the one step after it lets the
    // scene run its first frame.
    void Start(const GameData& saved) {
        game.Save(saved);
        game.Start();
        game.Step();
    }
    GameData Saved() { return game.Saved(); }
    const EconomyRefs& economy() { return game.Refs().economy; }
    Scene& scene() { return game.session->GetScene(); }

    test::GameSceneFixture game;
    // Set from game, so it has to stay declared after it: members are initialised in the order of
    // their declaration. This also puts the recording services in place before a test can call
    // Start.
    test::RecordingServices& services = game.RecordServices();
};

TEST_F(EconomyGameScene, TheCountersShowTheSavedCoinsAndKeys) {
    GameData saved;
    saved.numberOfCoins = "1234";
    saved.numberOfKey = "2";
    Start(saved);
    EXPECT_EQ(economy().coinText->text, "1234");
    EXPECT_EQ(economy().keyText->text, "2");
    // Compares addresses: the level manager has to use the very same managers as the economy,
    // since a second copy would keep its own state.
    EXPECT_EQ(game.Refs().levelManager->levelCoinManager, economy().levelCoinManager);
    EXPECT_EQ(game.Refs().levelManager->randomBoosterManager, economy().randomBoosterManager);
}

TEST_F(EconomyGameScene, TheRewardIsTakenOnTheLevelWonPanelAndTheNextLevelLoadsTwoSecondsLater) {
    GameData saved;
    saved.levelNumber = "3";
    saved.currentLevelNumber = "3";
    Start(saved);
    GameManager& gm = *GameManager::Instance();
    int resets = 0;
    // Counts Reset events, which is how the test sees the next level being loaded.
    Subscription resetsCounted = gm.SubscribeEvent(GameEventType::Reset, [&] { ++resets; });

    // As the race's end does it: the reward, the win, and the panel once the player stops.
    economy().levelCoinManager->SetLevelCoin(50);
    gm.LevelWon();
    // The win itself moves the saved level from 3 to 4, before the reward is taken, so progress
    // does not depend on the player pressing the coin button.
    EXPECT_EQ(Saved().levelNumber, "4");
    EXPECT_FALSE(economy().coinButton->CanBeClicked());
    gm.ShowLevelWonPanel();
    game.StepSeconds(2.1);
    ASSERT_TRUE(economy().coinButton->CanBeClicked()) << "the reward shows with the level-won panel";
    EXPECT_TRUE(economy().multiplyCoinButton->CanBeClicked());

    ASSERT_TRUE(economy().coinButton->Click());
    // The starting balance of 100 plus the level's 50. It is added, saved and shown at the click,
    // without waiting for the flying coins.
    EXPECT_EQ(economy().coinManager->numberOfCoins(), 150);
    EXPECT_EQ(Saved().numberOfCoins, "150");
    EXPECT_EQ(economy().coinText->text, "150");
    // 1.9 s and then 2.1 s after the click enclose the two seconds before the next level loads.
    // The count of exactly 1 also rules out a double load.
    game.StepSeconds(1.9);
    EXPECT_EQ(resets, 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(economy().coinButton->CanBeClicked());
}

TEST_F(EconomyGameScene, AKeyRemembersTheLevelNumberItWasPickedUpIn) {
    GameData saved;
    saved.levelNumber = "7";
    saved.currentLevelNumber = "7";
    Start(saved);
    SceneObject& key = economy().chestKeyPrefab.Instantiate(scene(), nullptr, Vec3(0.0f), math::kIdentity);
    key.GetComponent<ChestKey>()->Reward();
    GameData after = Saved();
    EXPECT_EQ(after.numberOfKey, "1");
    // The level number is stored with the key because key placement compares against it on later
    // level loads.
    EXPECT_EQ(after.keyLevelNumber, "7");
    EXPECT_EQ(economy().keyText->text, "1");
}

// Keys are placed when a level loads, on half the levels, but never again in the level number
// where the last key was found.
class KeyPlacement : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyPlacement, ALevelGetsAKeyHalfTheTimeUnlessItsNumberFoundTheLastKey) {
    int withKey = 0;
    const int seeds = 12;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Each seed gets a whole new game, so that one run's save and random state cannot affect
        // the next.
        test::GameSceneFixture game;
        game.RecordServices();
        // The seed has to be set before Start, because the placement is decided while the level
        // loads.
        game.options.seed = static_cast<std::uint64_t>(seed);
        GameData saved;
        saved.levelNumber = "7";
        saved.currentLevelNumber = "7";
        saved.keyLevelNumber = GetParam();
        game.Save(saved);
        game.Start();
        game.Step(2);
        const auto keys = game.session->GetScene().FindObjectsWithTag("ChestKey");
        // A level holds one key at most, whatever the seed.
        ASSERT_LE(keys.size(), 1u);
        if (!keys.empty()) {
            ++withKey;
            EXPECT_NE(keys[0]->GetComponent<ChestKey>(), nullptr);
        }
    }
    if (std::string(GetParam()) == "7") {
        EXPECT_EQ(withKey, 0);
    } else {
        // With the last key found elsewhere, some of the twelve seeds must give a key and some
        // must not. An exact half is not asked for, since twelve draws seldom split evenly.
        EXPECT_GT(withKey, 0);
        EXPECT_LT(withKey, seeds);
    }
}

// The saved level is 7 in each case, so "7" is the one value that blocks a key. "6" is the level
// just before it, and "0" is the value of a save in which no key has been found.
INSTANTIATE_TEST_SUITE_P(KeyLevels, KeyPlacement, ::testing::Values("7", "6", "0"),
                         [](const auto& info) { return "LastKeyAt" + std::string(info.param); });

}   // namespace
}   // namespace br
