/*
 * Checks the way from a picked-up key to a paid chest prize: keys are counted and saved, a level
 * load with three keys opens the chest panel, and each tap on a closed chest trades a key for
 * coins. A shared test scene runs the managers, holds the saved record and counts the pictures
 * flying to the counters. Several steps are timed, so tests step to just before a deadline and
 * then just past it. The panel tests begin with three keys in the save, because the panel opens on
 * a level load and not at the moment the third key arrives.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/economy/ChanceChest.h"
#include "game/economy/ChanceChestManager.h"
#include "game/economy/ChestKey.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CurrencyObjectManager.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "tests/game/economy/EconomyTestScene.h"
#include "tests/support/CaseName.h"

namespace br {
namespace {

// Both values are strings because the save record stores its numbers as text; the other fields
// keep their defaults.
GameData WithKeys(const std::string& keys, const std::string& keyLevel = "0") {
    GameData d;
    d.numberOfKey = keys;
    d.keyLevelNumber = keyLevel;
    return d;
}

TEST(ChestKeys, AFreshSaveHasNoKeyAndNoPanelAndEachPickUpCountsAndSaves) {
    test::EconomyTestScene t;
    t.Start();
    ChestKeyManager& keys = *t.r.chestKeyManager;
    EXPECT_EQ(keys.numberOfKey(), 0);
    EXPECT_EQ(t.r.keyText->text, "0");
    EXPECT_FALSE(t.r.chanceChestPanel->ActiveSelf());
    for (int i = 1; i <= 3; ++i) {
        keys.AddKey(Vec3(0.0f, 0.0f, 5.0f));
        EXPECT_EQ(keys.numberOfKey(), i);
        EXPECT_EQ(t.r.keyText->text, std::to_string(i));
        EXPECT_EQ(t.Saved().numberOfKey, std::to_string(i));
        // No time passes inside the loop, so no picture can arrive and the count grows by one for
        // each key.
        EXPECT_EQ(t.FlyingCount(), static_cast<std::size_t>(i));   // one key picture each, no scatter
    }
    // The third key alone leaves the panel shut, so play is not interrupted; the next level load
    // opens it.
    EXPECT_FALSE(t.r.chanceChestPanel->ActiveSelf());
    t.game->LoadLevel();
    EXPECT_TRUE(t.r.chanceChestPanel->ActiveSelf());
}

TEST(ChestKeys, AKeyPickedUpWithThreeHeldVanishesWithItsSoundAndAddsNothing) {
    test::EconomyTestScene t;
    // The saved key level of "7" serves as a marker: if the refused pickup were recorded like a
    // normal one, it could be overwritten.
    t.Start(WithKeys("3", "7"));
    SceneObject& key = t.r.chestKeyPrefab.Instantiate(*t.scene, nullptr, Vec3(1.0f, 0.0f, 2.0f), math::kIdentity);
    ASSERT_TRUE(key.CompareTag("ChestKey"));
    // Taken before the pickup, so that the later comparison shows whether the refused key sent a
    // picture.
    const std::size_t flying = t.FlyingCount();
    key.GetComponent<ChestKey>()->Reward();
    t.Step();
    EXPECT_EQ(t.r.chestKeyManager->numberOfKey(), 3);
    EXPECT_EQ(t.Saved().keyLevelNumber, "7");
    EXPECT_EQ(t.PlayedCount("keyPickup"), 1);
    EXPECT_EQ(t.FlyingCount(), flying);
    EXPECT_TRUE(t.scene->FindObjectsWithTag("ChestKey").empty());
}

TEST(ChestKeys, APickedUpKeyFliesFromWhereTheCameraShowsItOnTheCanvas) {
    test::EconomyTestScene t;
    t.Start();
    // A window of half the reference size: two canvas units per pixel.
    t.canvas->SetScreenSize(Vec2(540.0f, 960.0f));
    SceneObject& eye = t.scene->CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    eye.AddComponent<Camera>().viewportSize = Vec2(540.0f, 960.0f);
    SceneObject& key = t.r.chestKeyPrefab.Instantiate(*t.scene, nullptr, Vec3(0.0f), math::kIdentity);
    key.GetComponent<ChestKey>()->Reward();
    ASSERT_EQ(t.FlyingCount(), 1u);
    const Vec3 start = t.r.currencyObjectManager->Object().Child(0)->Position();
    // The key lies at the origin, straight ahead of the camera, so it shows at the middle of the
    // window, pixel (270, 480). At two canvas units per pixel that is (540, 960).
    EXPECT_NEAR(start.x, 540.0f, 0.01f);   // the middle of the canvas
    EXPECT_NEAR(start.y, 960.0f, 0.01f);
    EXPECT_EQ(t.r.chestKeyManager->numberOfKey(), 1);
    EXPECT_EQ(t.PlayedCount("keyPickup"), 1);
}

struct SavedKeys {
    const char* saved;
    int keys;
};

class SavedKeysTest : public ::testing::TestWithParam<SavedKeys> {};

// Text that is no number and counts outside 0 to 3 are read as no keys, not cut to the nearest
// limit: "4" gives 0 and not 3. The panel opens at the start just when the count read is 3.
TEST_P(SavedKeysTest, ASavedKeyCountOutsideZeroToThreeIsReadAsNone) {
    test::EconomyTestScene t;
    t.Start(WithKeys(GetParam().saved));
    EXPECT_EQ(t.r.chestKeyManager->numberOfKey(), GetParam().keys);
    EXPECT_EQ(t.r.chanceChestPanel->ActiveSelf(), GetParam().keys == 3);
}

INSTANTIATE_TEST_SUITE_P(Keys, SavedKeysTest,
                         ::testing::Values(SavedKeys{"0", 0}, SavedKeys{"2", 2}, SavedKeys{"3", 3}, SavedKeys{"4", 0},
                                           SavedKeys{"-1", 0}, SavedKeys{"x", 0}),
                         [](const auto& info) { return "Saved" + test::CaseName(info.param.saved); });

// A visit of the chest panel with 3 keys, as a level load opens it.
class ChestPanelTest : public ::testing::Test {
protected:
    // The checks in SetUp stop a test early if the panel did not open or the nine chests are not
    // there, since the helpers below index straight into those lists.
    void SetUp() override {
        t.Start(WithKeys("3"));
        ASSERT_TRUE(t.r.chanceChestPanel->ActiveSelf());
        ASSERT_EQ(t.r.chanceChests.size(), 9u);
    }
    // Returns whether the button accepted the click, which is not the same as whether a chest
    // opened; tests that expect a tap to do nothing ignore the result.
    bool Tap(int chest) { return t.r.chestButtons[static_cast<std::size_t>(chest)]->Click(); }
    int Keys() { return t.r.chestKeyManager->numberOfKey(); }
    int Balance() { return t.r.coinManager->numberOfCoins(); }
    bool FullKeyShown() { return t.r.fullKeyButton->Object().ActiveSelf(); }
    bool LoseItShown() { return t.r.chestLoseItButton->Object().ActiveSelf(); }
    ChanceChest& Chest(int i) { return *t.r.chanceChests[static_cast<std::size_t>(i)]; }

    test::EconomyTestScene t;
};

TEST_F(ChestPanelTest, ThreeTapsOpenThreeChestsOnPrizesOfFiveFromTwentyFiveToNinetyFive) {
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        // Taken before each tap, so that the prize can be worked out as a difference whatever the
        // earlier chests paid.
        const int before = Balance();
        ASSERT_TRUE(Tap(i));
        EXPECT_TRUE(Chest(i).chestHasOpened());
        EXPECT_EQ(Keys(), 2 - i);   // the key goes at the tap
        EXPECT_EQ(t.Saved().numberOfKey, std::to_string(2 - i));
        EXPECT_EQ(Chest(i).animator->TriggerCount("Open"), 1);
        EXPECT_EQ(Balance(), before);   // the prize comes half a second later
        // The two steps of 0.45 s and 0.1 s enclose the half second: nothing is paid at 0.45 s,
        // and the prize is in by 0.55 s.
        t.StepSeconds(0.45);
        EXPECT_EQ(Balance(), before);
        t.StepSeconds(0.1);
        const int prize = Balance() - before;
        EXPECT_GE(prize, 25);
        EXPECT_LE(prize, 95);
        EXPECT_EQ(prize % 5, 0);
        EXPECT_EQ(Chest(i).CoinText()->text, "+" + std::to_string(prize));
        EXPECT_EQ(t.Saved().numberOfCoins, std::to_string(Balance()));
        // Only the first prize can be counted on its own. The next one is paid about 0.55 s later,
        // when pictures of the first may still be flying.
        if (i == 0) {
            EXPECT_EQ(t.FlyingCount(), 21u);
        }
        paid += prize;
    }
    EXPECT_EQ(Balance(), 100 + paid);
}

TEST_F(ChestPanelTest, OpenedChestsAndChestsWithoutAKeyDoNothing) {
    ASSERT_TRUE(Tap(0));
    Tap(0);   // a second tap on an open chest spends nothing
    EXPECT_EQ(Keys(), 2);
    ASSERT_TRUE(Tap(1));
    ASSERT_TRUE(Tap(2));
    ASSERT_EQ(Keys(), 0);
    // The prizes of chests 0 to 2 are paid half a second after their taps. Waiting for them first
    // keeps a late payment from looking like a prize from chest 3.
    t.StepSeconds(1.0);
    const int balance = Balance();
    Tap(3);
    t.StepSeconds(1.0);
    EXPECT_FALSE(Chest(3).chestHasOpened());
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(Keys(), 0);
}

TEST_F(ChestPanelTest, SpendingTheLastKeyOffersTheRefillAfterOneAndAHalfSecondsAndTheExitFiveSecondsIn) {
    Tap(0);
    Tap(1);
    Tap(2);
    EXPECT_FALSE(FullKeyShown());
    // The times add up from the last tap: 1.45 and 1.55 s enclose the refill offer at 1.5 s, then
    // 4.95 and 5.05 s enclose the exit at 5 s.
    t.StepSeconds(1.45);
    EXPECT_FALSE(FullKeyShown());
    t.StepSeconds(0.1);
    EXPECT_TRUE(FullKeyShown());
    EXPECT_FALSE(LoseItShown());
    t.StepSeconds(3.4);
    EXPECT_FALSE(LoseItShown());
    t.StepSeconds(0.1);
    EXPECT_TRUE(LoseItShown());

    // Leaving keeps no key, and the next level load does not open the panel.
    ASSERT_TRUE(t.r.chestLoseItButton->Click());
    EXPECT_FALSE(t.r.chanceChestPanel->ActiveSelf());
    EXPECT_EQ(Keys(), 0);
    t.game->LoadLevel();
    EXPECT_FALSE(t.r.chanceChestPanel->ActiveSelf());
}

TEST_F(ChestPanelTest, ARefillAdGivesThreeMoreOpeningsAndThePanelClosesTwoSecondsAfterTheSixth) {
    Tap(0);
    Tap(1);
    Tap(2);
    t.StepSeconds(1.6);
    ASSERT_TRUE(FullKeyShown());

    // No completed ad, no keys; the game says there is none, and the player closes that.
    ASSERT_TRUE(t.r.fullKeyButton->Click());
    t.StepSeconds(2.5);
    EXPECT_EQ(Keys(), 0);
    ASSERT_TRUE(t.Refs().services.adNotReadyMessage->ActiveSelf());
    ASSERT_TRUE(t.Refs().services.adNotReadyOkButton->Click());

    t.RewardedReady();
    ASSERT_TRUE(t.r.fullKeyButton->Click());
    // The click only starts the ad; the keys come when the ad is reported complete.
    EXPECT_EQ(Keys(), 0);
    const std::size_t flyingBefore = t.FlyingCount();
    t.ads.Complete();
    EXPECT_EQ(Keys(), 3);
    EXPECT_EQ(t.Saved().numberOfKey, "3");
    // A refill sends one picture for each of its three keys, on top of those already in the air.
    EXPECT_EQ(t.FlyingCount(), flyingBefore + 3);
    EXPECT_TRUE(t.r.chestKeyManager->numberOfKey() == 3 && t.r.chanceChestManager->keyIsFulled());
    EXPECT_FALSE(FullKeyShown());
    EXPECT_FALSE(LoseItShown());
    // The refill does not close the chests opened before it: the buttons of 0, 1 and 2 stay
    // hidden, and the six others can still be tapped.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Chest(i).ButtonObject->ActiveSelf(), i >= 3) << "chest " << i;

    // The exit of the first round is not offered after the refill.
    t.StepSeconds(4.0);
    // More than 8 s have passed since the third tap, well past the 5 s at which the exit would
    // have been offered without a refill.
    EXPECT_FALSE(LoseItShown());

    Tap(3);
    Tap(4);
    Tap(5);
    EXPECT_EQ(Keys(), 0);
    // 1.95 s and then 2.05 s after the sixth tap enclose the two seconds before the panel closes
    // by itself.
    t.StepSeconds(1.95);
    EXPECT_TRUE(t.r.chanceChestPanel->ActiveSelf());
    EXPECT_FALSE(FullKeyShown());   // one refill per visit
    t.StepSeconds(0.1);
    EXPECT_FALSE(t.r.chanceChestPanel->ActiveSelf());
    // The mark for a used refill is cleared with the closing, so it does not carry over into a
    // later visit.
    EXPECT_FALSE(t.r.chanceChestManager->keyIsFulled());
}

// The player sees which chests are spent: an opened one shows its open picture until the
// next visit closes it again.
TEST_F(ChestPanelTest, AnOpenedChestShowsItsOpenPictureUntilTheNextVisit) {
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(Chest(i).image, nullptr);
        EXPECT_EQ(Chest(i).image->icon, "chest");
    }
    ASSERT_TRUE(Tap(4));
    EXPECT_EQ(Chest(4).image->icon, "chestOpen");
    EXPECT_EQ(Chest(3).image->icon, "chest");
    t.StepSeconds(1.0);
    // The tap left two keys, too few to open the panel, so the keys are filled up again before the
    // level load.
    t.r.chestKeyManager->FullKey(Vec3(0.0f));
    t.game->LoadLevel();
    EXPECT_EQ(Chest(4).image->icon, "chest");
}

TEST_F(ChestPanelTest, ANewVisitClosesEveryChestAgain) {
    Tap(0);
    t.StepSeconds(1.0);
    t.r.chestKeyManager->FullKey(Vec3(0.0f));
    t.game->LoadLevel();
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(Chest(i).chestHasOpened());
        EXPECT_TRUE(Chest(i).ButtonObject->ActiveSelf());
    }
    // Two in total: the visit opened in SetUp has already sent "Close" once, and this second visit
    // sends it again.
    EXPECT_EQ(Chest(0).animator->TriggerCount("Close"), 2);
    // The trigger is only a request; the animator reaches its "Closed" state when the scene steps.
    t.Step();
    EXPECT_TRUE(Chest(0).animator->IsInState("Closed"));
}

// From 25 to 95 in steps of 5 there are (95 - 25) / 5 + 1 = 15 prizes, so 3000 draws give about
// 200 of each. The lower limit of 120 leaves wide room for chance but would catch a prize that is
// clearly rarer than the rest.
TEST(ChestPrizes, EveryMultipleOfFiveFromTwentyFiveToNinetyFiveIsDrawnAndNothingElse) {
    test::EconomyTestScene t;
    t.Start();
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) ++counts[t.r.chanceChestManager->GetRandomCoin()];
    ASSERT_EQ(counts.size(), 15u);
    for (const auto& [prize, n] : counts) {
        EXPECT_EQ(prize % 5, 0);
        EXPECT_GE(prize, 25);
        EXPECT_LE(prize, 95);
        EXPECT_GT(n, 120) << prize;   // 200 expected each
    }
}

}   // namespace
}   // namespace br
