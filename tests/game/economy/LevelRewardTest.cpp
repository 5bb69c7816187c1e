/*
 * Checks how a won level's reward is chosen and paid. The first tests drive a CoefficientSelector
 * alone in a small scene: angles written through the access class probe its section lookup, and
 * 0.05 s ticks probe its motion. The LevelRewardTest cases run in the assembled game scene: they
 * set the level reward, win the level and step frames until the wanted section lies under the
 * selector, and the payout cases then click a button. Results are read from the balance, the save,
 * the label and a count of Reset events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/CoefficientSelector.h"
#include "game/economy/CoinManager.h"
#include "game/economy/LevelCoinManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/game/economy/EconomyTestScene.h"

namespace br {

// Puts the selector at an angle, as if it had turned there.
class CoefficientSelectorTestAccess {
public:
    // Writes the angle straight into the field, so a test can probe the exact edge of a section
    // without ticking the scene there.
    static void SetAngle(CoefficientSelector& s, float angle) { s._currentAngle = angle; }
};

namespace {

// A selector on its own object, set up as the editor would.
struct SelectorScene {
    SelectorScene(std::vector<int> coefficients, bool wheel, float start, float end) {
        GameManager& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
        (void)gm;
        SceneObject& o = scene.CreateObject("Selector");
        selector = &o.AddComponent<CoefficientSelector>();
        // The fields are filled before FinishAssembly, so they are in place by the time the
        // assembly ends.
        selector->coefficients = std::move(coefficients);
        selector->isWheelOfFortune = wheel;
        selector->startAngle = start;
        selector->endAngle = end;
        scene.FinishAssembly();
    }
    // No tick runs between setting the angle and reading the index, so motion cannot shift the
    // probed angle.
    int IndexAt(float angle) {
        CoefficientSelectorTestAccess::SetAngle(*selector, angle);
        return selector->GetCurrentCoefficientIndex();
    }
    Scene scene;
    CoefficientSelector* selector = nullptr;
};

struct SectionCase {
    float angle;
    int section;
};

TEST(CoefficientSections, AWheelOfSixHasSixtyDegreeSections) {
    SelectorScene s({1, 2, 3, 4, 5, 6}, true, 45.0f, 10.0f);   // a wheel ignores the editor's angles
    // Six coefficients give 360 / 6 = 60 degrees each, counted downwards from 0. An edge belongs
    // to the section before it: -60 is still section 0 and -180, three whole sections down, is
    // still 2, while -70 is past the first edge and gives 1.
    for (const SectionCase& c : {SectionCase{0.0f, 0}, SectionCase{-10.0f, 0}, SectionCase{-60.0f, 0},
                                 SectionCase{-70.0f, 1}, SectionCase{-180.0f, 2}, SectionCase{-359.0f, 5}})
        EXPECT_EQ(s.IndexAt(c.angle), c.section) << "angle " << c.angle;
}

TEST(CoefficientSections, ANeedleCountsItsSectionsFromTheHigherAngleDown) {
    SelectorScene s({2, 3, 5}, false, 90.0f, -90.0f);
    // The 180 degrees from 90 to -90 split into three sections of 60, with edges at 30 and -30. An
    // edge again belongs to the earlier section, so 30 gives 0 and 29.9 gives 1.
    for (const SectionCase& c : {SectionCase{90.0f, 0}, SectionCase{30.0f, 0}, SectionCase{29.9f, 1},
                                 SectionCase{-30.0f, 1}, SectionCase{-30.1f, 2}, SectionCase{-90.0f, 2}})
        EXPECT_EQ(s.IndexAt(c.angle), c.section) << "angle " << c.angle;
}

TEST(CoefficientSelectorMotion, TheNeedleSweepsToTheEndAndBackAtFourHundredDegreesASecond) {
    SelectorScene s({2, 3, 5}, false, 90.0f, -90.0f);
    // The needle has to be back at startAngle and moving after this, or the first tick would not
    // read 70.
    s.selector->ResetValues();
    std::vector<float> angles;
    // A tick of 0.05 s at 400 degrees a second moves 20 degrees, and angles[i] is the angle after
    // i + 1 ticks. One sweep takes 9 ticks, so index 8 is the far end and index 17 the start
    // again; 60 ticks cover more than three round trips.
    for (int i = 0; i < 60; ++i) {
        s.scene.Tick(0.05f);
        angles.push_back(s.selector->currentAngle());
    }
    EXPECT_FLOAT_EQ(angles[0], 70.0f);
    EXPECT_FLOAT_EQ(angles[8], -90.0f);   // 180 degrees in 0.45 s: lands on the end
    EXPECT_FLOAT_EQ(angles[9], -70.0f);   // and turns back
    EXPECT_FLOAT_EQ(angles[17], 90.0f);
    for (float a : angles) {
        EXPECT_LE(a, 90.0f);
        EXPECT_GE(a, -90.0f);
    }
}

TEST(CoefficientSelectorMotion, TheWheelTurnsOneWayAndWrapsToItsStart) {
    SelectorScene s({1, 2, 3, 4, 5, 6}, true, 0.0f, 0.0f);
    s.selector->ResetValues();
    float previous = 0.0f;
    int wraps = 0;
    for (int i = 0; i < 40; ++i) {   // 2 s: two full turns of 0.9 s and a bit
        s.scene.Tick(0.05f);
        const float a = s.selector->currentAngle();
        // The wheel's angle falls as it turns, so a rise can only be the wrap. It must land on
        // exactly 0: at 20 degrees a tick a turn takes 18 ticks, which puts the wraps at ticks 18
        // and 36 of the 40.
        if (a > previous) {
            EXPECT_EQ(a, 0.0f);
            ++wraps;
        }
        EXPECT_GT(a, -360.0f);
        previous = a;
    }
    EXPECT_EQ(wraps, 2);
}

// The reward part of the level-won panel, shown as the panel would show it.
class LevelRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Start, because the scene's economy is built from this config during the
        // assembly.
        t.config.coefficients = {2, 3, 5};
        t.Start();
        t.Refs().flow.levelWonPanel->SetActive(true);
        resets = 0;
        // Subscribed after Start has run the first frame, so the Reset of the first level load is
        // not counted.
        held += t.game->SubscribeEvent(GameEventType::Reset, [this] { ++resets; });
    }
    LevelCoinManager& reward() { return *t.r.levelCoinManager; }
    CoefficientSelector& selector() { return *t.r.coefficientSelector; }
    // Runs the selector from a win until the section with `coefficient` lies under it.
    void MoveSelectorTo(int coefficient) {
        t.game->LevelWon();
        // The limit of 600 frames, 10 s at 1/60 s, ends the loop if the section never comes up;
        // the assertion below then reports it.
        for (int i = 0; i < 600 && selector().currentCoefficient() != coefficient; ++i) t.Step();
        ASSERT_EQ(selector().currentCoefficient(), coefficient);
    }
    int Balance() { return t.r.coinManager->numberOfCoins(); }

    test::EconomyTestScene t;
    int resets = 0;
    // Declared after the scene, so the subscription is released before the game manager it belongs
    // to is destroyed.
    Subscriptions held;
};

TEST_F(LevelRewardTest, SectionLabelsAndTheLabelFollowTheSelectorWhileTheRewardWaits) {
    ASSERT_EQ(selector().coefficientTexts.size(), 3u);
    EXPECT_EQ(selector().coefficientTexts[0]->text, "x2");
    EXPECT_EQ(selector().coefficientTexts[2]->text, "x5");
    reward().SetLevelCoin(120);
    EXPECT_EQ(t.r.levelCoinText->text, "120");
    MoveSelectorTo(3);
    EXPECT_EQ(selector().currentCoefficientText->text, "x3");
    // The coefficient 3 is entry 1 of {2, 3, 5}, so the highlight at index 1 is the one that
    // shows.
    EXPECT_TRUE(selector().SelectedCoefficientObjects[1]->ActiveSelf());
    EXPECT_FALSE(selector().SelectedCoefficientObjects[0]->ActiveSelf());
    EXPECT_FALSE(selector().SelectedCoefficientObjects[2]->ActiveSelf());
    // Held there, the label reads the reward times the section by the next frame.
    selector().StopMoving();
    t.Step();
    EXPECT_EQ(t.r.levelCoinText->text, "360");
}

TEST_F(LevelRewardTest, MultiplyingPaysTheSectionUnderTheStoppedSelectorAfterACompletedAd) {
    reward().SetLevelCoin(120);
    MoveSelectorTo(3);
    t.RewardedReady();
    // An interstitial is ready as well, so the count of 0 at the end means that none was chosen,
    // not that none was available.
    t.InterstitialReady();
    ASSERT_TRUE(t.r.multiplyCoinButton->Click());
    EXPECT_FALSE(selector().canMove());
    EXPECT_EQ(Balance(), 100);   // nothing until the ad has been watched
    t.ads.Complete();
    // The starting 100 plus 120 x 3 = 360.
    EXPECT_EQ(Balance(), 460);
    EXPECT_EQ(t.Saved().numberOfCoins, "460");
    EXPECT_EQ(t.r.levelCoinText->text, "360");
    EXPECT_EQ(t.FlyingCount(), 21u);

    // 1.95 s stops just short of the 2 s delay, and the next 0.1 s crosses it.
    t.StepSeconds(1.95);
    EXPECT_EQ(resets, 0);
    t.StepSeconds(0.1);
    EXPECT_EQ(resets, 1);   // the next level is asked for 2 s after the payout
    EXPECT_EQ(t.ads.ShowCount(AdType::Interstitial), 0);
}

TEST_F(LevelRewardTest, TakingThePlainRewardLoadsTheNextLevelThenShowsAnInterstitial) {
    reward().SetLevelCoin(120);
    MoveSelectorTo(5);
    t.InterstitialReady();
    // Starts at -1 so that a LoadLevel that never fired cannot pass for one that fired before the
    // interstitial was shown.
    int interstitialsAtReset = -1;
    Subscription loads = t.game->SubscribeEvent(GameEventType::LoadLevel,
                                                [&] { interstitialsAtReset = t.ads.ShowCount(AdType::Interstitial); });
    ASSERT_TRUE(t.r.coinButton->Click());
    // 100 + 120: the x5 section under the selector does not count for the plain reward.
    EXPECT_EQ(Balance(), 220);
    EXPECT_EQ(t.Saved().numberOfCoins, "220");
    EXPECT_EQ(t.r.levelCoinText->text, "120");
    t.StepSeconds(2.05);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(interstitialsAtReset, 0);
    EXPECT_EQ(t.ads.ShowCount(AdType::Interstitial), 1);
}

TEST_F(LevelRewardTest, AfterThePayoutBothButtonsDoNothing) {
    reward().SetLevelCoin(120);
    MoveSelectorTo(2);
    ASSERT_TRUE(t.r.coinButton->Click());
    // The ad becomes ready only after the payout, so a multiply click that still worked would
    // raise the show count.
    t.RewardedReady();
    t.r.coinButton->Click();
    t.r.multiplyCoinButton->Click();
    EXPECT_EQ(t.ads.ShowCount(AdType::Rewarded), 0);
    EXPECT_EQ(Balance(), 220);
    // 5 s is well past the 2 s delay, so a second request for the next level would have been
    // counted.
    t.StepSeconds(5.0);
    EXPECT_EQ(resets, 1);
}

TEST_F(LevelRewardTest, AWinWithoutACoinGroundPaysFiftyOrFiftyTimesTheSection) {
    reward().SetLevelCoin(50);
    MoveSelectorTo(5);
    t.RewardedReady();
    ASSERT_TRUE(t.r.multiplyCoinButton->Click());
    t.ads.Complete();
    // 100 + 50 x 5.
    EXPECT_EQ(Balance(), 350);
}

TEST_F(LevelRewardTest, EachCoinGroundReplacesTheReward) {
    reward().SetLevelCoin(50);
    reward().SetLevelCoin(100);
    reward().SetLevelCoin(250);
    MoveSelectorTo(2);
    ASSERT_TRUE(t.r.coinButton->Click());
    // 100 + 250, the last amount set; adding up the three would have given 500.
    EXPECT_EQ(Balance(), 350);
}

TEST_F(LevelRewardTest, AnAdNotWatchedToTheEndLeavesTheRewardWaitingOnTheFrozenSection) {
    reward().SetLevelCoin(120);
    MoveSelectorTo(3);
    // None ready: nothing paid, the selector stays where it stopped.
    ASSERT_TRUE(t.r.multiplyCoinButton->Click());
    const float frozen = selector().currentAngle();
    // Longer than the 2 s between a payout and the next level, so resets staying at 0 shows that
    // no payout was started.
    t.StepSeconds(3.0);
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(selector().currentAngle(), frozen);
    EXPECT_EQ(t.r.levelCoinText->text, "360");
    EXPECT_EQ(resets, 0);
    // The game says there is no ad; the player closes that.
    ASSERT_TRUE(t.Refs().services.adNotReadyMessage->ActiveSelf());
    ASSERT_TRUE(t.Refs().services.adNotReadyOkButton->Click());

    // Closed early: nothing either.
    t.RewardedReady();
    ASSERT_TRUE(t.r.multiplyCoinButton->Click());
    t.ads.CloseEarly();
    t.StepSeconds(3.0);
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(resets, 0);

    // The plain reward can still be taken.
    ASSERT_TRUE(t.r.coinButton->Click());
    // 100 + 120 paid once, so neither of the two failed ad attempts left anything behind.
    EXPECT_EQ(Balance(), 220);
    t.StepSeconds(2.05);
    EXPECT_EQ(resets, 1);
}

}   // namespace
}   // namespace br
