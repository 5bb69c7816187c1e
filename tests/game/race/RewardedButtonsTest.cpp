#include <gtest/gtest.h>

#include <string>

#include "tests/game/race/RaceWorld.h"

namespace br::test {
namespace {

using Access = LevelManagerTestAccess;

// How the rewarded ad the button asks for goes.
enum class Ad { NoneReady, ClosedEarly, Completed };

struct ButtonCase {
    const char* name;
    Ad ad;
    bool rewarded;
};

class ExtraBricks : public ::testing::TestWithParam<ButtonCase> {};

// The +10 bricks button: only a completed rewarded ad gives the bricks and starts the race.
TEST_P(ExtraBricks, OnlyACompletedAdGivesThemAndStarts) {
    const ButtonCase& c = GetParam();
    RaceWorld w({SaveAt(4, 4)});
    w.Start();
    const int before = w.Racer(0).numberOfBricks();
    if (c.ad != Ad::NoneReady) w.ads.FinishLoad(AdType::Rewarded);
    ASSERT_TRUE(w.flow.adPlayButton->Click());
    if (c.ad == Ad::ClosedEarly) w.ads.CloseEarly();
    if (c.ad == Ad::Completed) w.ads.Complete();
    w.StepSeconds(2.5f);   // past the not-ready message
    EXPECT_EQ(w.Racer(0).numberOfBricks(), before + (c.rewarded ? 10 : 0));
    EXPECT_EQ(w.levelManager->isPlaying(), c.rewarded);
    EXPECT_EQ(w.flow.panelManager->currentPanel(), c.rewarded ? w.flow.gamePanel : w.flow.homePanel);
    // Without an ad the game says so; the player closes the message.
    const ServiceRefs& services = w.Refs().services;
    EXPECT_EQ(services.adNotReadyMessage->ActiveSelf(), c.ad == Ad::NoneReady);
    if (services.adNotReadyMessage->ActiveSelf()) {
        ASSERT_TRUE(services.adNotReadyOkButton->Click());
    }
    // The play button still works afterwards either way.
    if (!c.rewarded) {
        ASSERT_TRUE(w.flow.playButton->Click());
        EXPECT_TRUE(w.levelManager->isPlaying());
        EXPECT_EQ(w.Racer(0).numberOfBricks(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, ExtraBricks,
                         ::testing::Values(ButtonCase{"NoneReady", Ad::NoneReady, false},
                                           ButtonCase{"ClosedEarly", Ad::ClosedEarly, false},
                                           ButtonCase{"Completed", Ad::Completed, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SkipLevel : public ::testing::TestWithParam<ButtonCase> {};

// Skipping at layout 60 counts like a win for the numbers (level + 1, layout 1, saved at
// once) and loads the next layout a frame later; without a completed ad nothing changes.
TEST_P(SkipLevel, OnlyACompletedAdSkipsAndSaves) {
    const ButtonCase& c = GetParam();
    RaceWorld w({SaveAt(60, 60)});
    w.Start();
    if (c.ad != Ad::NoneReady) w.ads.FinishLoad(AdType::Rewarded);
    const ObjectId level = w.levelManager->currentLevel()->Object().Id();
    ASSERT_TRUE(w.flow.skipLevelButton->Click());
    if (c.ad == Ad::ClosedEarly) w.ads.CloseEarly();
    if (c.ad == Ad::Completed) w.ads.Complete();
    w.StepSeconds(2.5f);
    const GameData saved = w.Saved();
    EXPECT_EQ(saved.levelNumber, c.rewarded ? "61" : "60");
    EXPECT_EQ(saved.currentLevelNumber, c.rewarded ? "1" : "60");
    EXPECT_EQ(w.GetScene().Resolve(level) == nullptr, c.rewarded) << "the level is replaced only after a skip";
    EXPECT_EQ(w.levelManager->layoutInPlay(), c.rewarded ? 1 : 60);
    EXPECT_EQ(w.flow.levelNumberTexts[0]->text, c.rewarded ? "Lvl 61" : "Lvl 60");
    EXPECT_EQ(w.levelManager->race().outcome, RaceOutcome::None) << "a skip is no win";
}

INSTANTIATE_TEST_SUITE_P(Ads, SkipLevel,
                         ::testing::Values(ButtonCase{"NoneReady", Ad::NoneReady, false},
                                           ButtonCase{"ClosedEarly", Ad::ClosedEarly, false},
                                           ButtonCase{"Completed", Ad::Completed, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Losing and pressing the reload button loads the same layout at the same level number and
// asks for an interstitial ad.
TEST(RewardedButtons, ReloadAfterALossKeepsTheNumbers) {
    RaceWorld w({SaveAt(7, 7)});
    w.Start();
    w.game->PlayGame();
    Access::EndLevel(*w.levelManager, w.Racer(1));
    w.Step(2);
    const int interstitials = w.ads.ShowCount(AdType::Interstitial) + w.ads.LoadCount(AdType::Interstitial);
    ASSERT_TRUE(w.flow.loadLevelButton->Click());   // between frames, as a click in the window
    EXPECT_TRUE(w.StepUntil([&] { return w.levelManager->charactersReady(); }, 0.1));
    EXPECT_EQ(w.levelManager->layoutInPlay(), 7);
    EXPECT_EQ(w.levelManager->levelNumberInPlay(), 7);
    EXPECT_EQ(w.Saved().currentLevelNumber, "7");
    EXPECT_GT(w.ads.ShowCount(AdType::Interstitial) + w.ads.LoadCount(AdType::Interstitial), interstitials);
    EXPECT_EQ(w.flow.panelManager->currentPanel(), w.flow.homePanel);
}

struct OfferCase {
    const char* name;
    int level;
    bool offered;
    bool free;
};

class BoosterOffer : public ::testing::TestWithParam<OfferCase> {};

// The player reaching the second stage: no offer on level 1; from level 2 the race pauses
// for the roulette (nobody moves); free below level 5, after that the booster needs a
// completed rewarded ad. The strip holds only the 20-bricks booster, so its grant is plain.
TEST_P(BoosterOffer, PausesTheRaceUntilAnswered) {
    const OfferCase& c = GetParam();
    RaceWorld w({SaveAt(c.level, 3)});
    w.booster->boosterTypes = {BoosterType::Brick};
    w.Start();
    w.game->PlayGame();
    const Vec3 point = w.CurrentLevel().stages()[1]->GetRandomPoint();
    w.Place(0, point + Vec3(0.0f, 0.05f, 0.0f));
    ASSERT_TRUE(w.StepUntil([&] { return w.Racer(0).stageNumber() == 1; }, 1.0f));
    if (!c.offered) {
        EXPECT_TRUE(w.levelManager->isPlaying());
        EXPECT_FALSE(w.booster->randomBoosterPanel->ActiveSelf());
        return;
    }
    ASSERT_TRUE(w.levelManager->pausedForBooster());
    EXPECT_FALSE(w.levelManager->isPlaying());
    EXPECT_TRUE(w.booster->randomBoosterPanel->ActiveSelf());

    // While the roulette rolls and waits, nobody moves.
    const Vec3 opponent = w.Racer(2).Object().Position();
    ASSERT_TRUE(w.StepUntil([&] { return !w.booster->IsRolling(); }, 10.0f));
    w.StepSeconds(1.5f);
    EXPECT_LT(math::Distance(w.Racer(2).Object().Position(), opponent), 1e-3f);
    const int bricks = w.Racer(0).numberOfBricks();

    w.ads.FinishLoad(AdType::Rewarded);
    w.booster->Reward();
    if (!c.free) {
        // The take button asks for an ad; closing it early keeps the race waiting.
        EXPECT_EQ(w.ads.ShownAd(), std::optional<AdType>(AdType::Rewarded));
        w.ads.CloseEarly();
        w.Step(2);
        EXPECT_TRUE(w.levelManager->pausedForBooster());
        EXPECT_EQ(w.Racer(0).numberOfBricks(), bricks);
        w.ads.FinishLoad(AdType::Rewarded);
        w.booster->Reward();
        w.ads.Complete();
    }
    w.Step(1);
    EXPECT_FALSE(w.levelManager->pausedForBooster());
    EXPECT_TRUE(w.levelManager->isPlaying());
    EXPECT_EQ(w.Racer(0).numberOfBricks(), bricks + 20);
    EXPECT_FALSE(w.booster->randomBoosterPanel->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, BoosterOffer,
                         ::testing::Values(OfferCase{"Level1", 1, false, true}, OfferCase{"Level2", 2, true, true},
                                           OfferCase{"Level4", 4, true, true}, OfferCase{"Level5", 5, true, false},
                                           OfferCase{"Level23", 23, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Refusing a paid offer goes on at once, with an interstitial ad.
TEST(RewardedButtons, RefusingThePaidBoosterGoesOn) {
    RaceWorld w({SaveAt(6, 3)});
    w.Start();
    w.game->PlayGame();
    w.Place(0, w.CurrentLevel().stages()[1]->GetRandomPoint() + Vec3(0.0f, 0.05f, 0.0f));
    ASSERT_TRUE(w.StepUntil([&] { return w.levelManager->pausedForBooster(); }, 1.0f));
    ASSERT_TRUE(w.StepUntil([&] { return !w.booster->IsRolling(); }, 10.0f));
    const int interstitials = w.ads.ShowCount(AdType::Interstitial) + w.ads.LoadCount(AdType::Interstitial);
    w.booster->LoseIt();
    EXPECT_TRUE(w.levelManager->isPlaying());
    EXPECT_FALSE(w.booster->randomBoosterPanel->ActiveSelf());
    EXPECT_GT(w.ads.ShowCount(AdType::Interstitial) + w.ads.LoadCount(AdType::Interstitial), interstitials);
}

}   // namespace
}   // namespace br::test
