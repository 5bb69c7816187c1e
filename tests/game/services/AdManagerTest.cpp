#include <gtest/gtest.h>

#include "game/services/AdManager.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tests/game/services/ServiceTestScene.h"

namespace br {
namespace {

// Counts how often its object was shown.
class ShowCounter : public Component {
public:
    void OnEnable() override { ++shown; }
    int shown = 0;
};

// An AdManager with its loading panel and not-ready message, on the recording ad network.
class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() {
        SceneObject& panel = world.GetScene().CreateObject("LoadingPanel");
        panelShows = &panel.AddComponent<ShowCounter>();
        panel.SetActive(false);
        SceneObject& message = world.GetScene().CreateObject("AdNotReadyMessage");
        message.SetActive(false);
        ads = &world.GetScene().CreateObject("AdManager").AddComponent<AdManager>();
        ads->LoadingPanel = &panel;
        ads->adNotReadyMessage = &message;
    }
    void Start() {
        world.Start();
        panelShows->shown = 0;
    }
    bool PanelShown() const { return ads->LoadingPanel->ActiveSelf(); }
    bool MessageShown() const { return ads->adNotReadyMessage->ActiveSelf(); }

    test::RecordingServices services;
    RecordingAds& net = services.ads;
    test::ServiceTestScene world;
    AdManager* ads = nullptr;
    ShowCounter* panelShows = nullptr;
    int rewards = 0;
    std::function<void()> reward = [this] { ++rewards; };
};

TEST_F(AdManagerTest, SetUpAsksForEachAdAndShowsTheBannerOnceItLoads) {
    Start();
    EXPECT_EQ(net.InitCount(), 1);
    EXPECT_EQ(net.LoadCount(AdType::Rewarded), 1);
    EXPECT_EQ(net.LoadCount(AdType::Interstitial), 1);
    EXPECT_EQ(net.LoadCount(AdType::Banner), 1);
    EXPECT_FALSE(net.BannerShown());
    EXPECT_FALSE(ads->adLoaded());

    net.FinishLoad(AdType::Banner);
    EXPECT_TRUE(net.BannerShown());
    EXPECT_FALSE(world.GetScene().TimeScale() == 0.0f);   // a banner does not cover the game
    net.FinishLoad(AdType::Rewarded);
    EXPECT_TRUE(ads->adLoaded());
}

TEST_F(AdManagerTest, ABannerReadyAtSetUpIsShownAtOnce) {
    net.SetReady(AdType::Banner, true);
    Start();
    EXPECT_TRUE(net.BannerShown());
    EXPECT_EQ(net.LoadCount(AdType::Banner), 0);
}

// How a shown rewarded ad ends, and whether the caller's bonus is given.
TEST_F(AdManagerTest, TheRewardComesOnlyFromARewardedAdWatchedToTheEnd) {
    Start();
    net.FinishLoad(AdType::Rewarded);

    // Watched to the end.
    ads->ShowRewardedAd(reward);
    EXPECT_EQ(panelShows->shown, 1);   // shown and hidden within the call
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(net.ShownAd(), AdType::Rewarded);
    EXPECT_FALSE(ads->adLoaded());
    EXPECT_EQ(rewards, 0);   // not before the end
    world.StepSeconds(1.0);
    EXPECT_EQ(rewards, 0);
    net.Complete();
    EXPECT_EQ(rewards, 1);
    net.onCompleted.Invoke(AdType::Rewarded);   // a repeated event pays nothing more
    EXPECT_EQ(rewards, 1);

    // Closed early: nothing now, and nothing should a late completion event arrive.
    net.FinishLoad(AdType::Rewarded);
    ads->ShowRewardedAd(reward);
    net.CloseEarly();
    net.onCompleted.Invoke(AdType::Rewarded);
    EXPECT_EQ(rewards, 1);

    // The next ad runs only its own callback.
    int other = 0;
    net.FinishLoad(AdType::Rewarded);
    ads->ShowRewardedAd([&] { ++other; });
    net.Complete();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(rewards, 1);

    // An interstitial watched to the end rewards nobody.
    net.FinishLoad(AdType::Interstitial);
    ads->ShowInterstitialAd();
    net.Complete();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(AdManagerTest, NoAdReadyShowsTheLoadingPanelTwoSecondsThenTheMessage) {
    Start();
    ads->ShowRewardedAd(reward);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(net.ShowCount(AdType::Rewarded), 0);
    EXPECT_EQ(net.LoadCount(AdType::Rewarded), 2);   // set-up, then this request
    world.StepSeconds(1.95);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(MessageShown());
    world.StepSeconds(0.1);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(rewards, 0);
    // The message stays until the scene hides it.
    world.StepSeconds(5.0);
    EXPECT_TRUE(MessageShown());
}

TEST_F(AdManagerTest, AnAdLoadedWithinTheTwoSecondsIsNotShownAndNoMessageEither) {
    Start();
    ads->ShowRewardedAd(reward);
    world.StepSeconds(1.0);
    net.FinishLoad(AdType::Rewarded);
    world.StepSeconds(1.1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(net.ShowCount(AdType::Rewarded), 0);
    EXPECT_TRUE(ads->adLoaded());
    // Asking again shows it.
    ads->ShowRewardedAd(reward);
    EXPECT_EQ(net.ShownAd(), AdType::Rewarded);
}

TEST_F(AdManagerTest, EachCallWithoutAnAdHasItsOwnCheckAndRequest) {
    Start();
    ads->ShowRewardedAd(reward);
    world.StepSeconds(1.0);
    ads->ShowRewardedAd(reward);
    EXPECT_EQ(net.LoadCount(AdType::Rewarded), 3);
    world.StepSeconds(1.05);   // the first check
    EXPECT_TRUE(MessageShown());
    ads->adNotReadyMessage->SetActive(false);
    world.StepSeconds(0.9);
    EXPECT_FALSE(MessageShown());
    world.StepSeconds(0.1);   // the second check
    EXPECT_TRUE(MessageShown());
}

TEST_F(AdManagerTest, InterstitialShowsWhenReadyAndOtherwiseOnlyAsksForOne) {
    Start();
    ASSERT_EQ(net.LoadCount(AdType::Interstitial), 1);
    ads->ShowInterstitialAd();
    EXPECT_EQ(net.LoadCount(AdType::Interstitial), 2);
    EXPECT_FALSE(net.ShownAd());
    EXPECT_EQ(world.GetScene().TimeScale(), 1.0f);

    net.FinishLoad(AdType::Interstitial);
    ads->ShowInterstitialAd();
    EXPECT_EQ(net.ShownAd(), AdType::Interstitial);
    EXPECT_EQ(net.LoadCount(AdType::Interstitial), 2);
    net.Complete();
    EXPECT_EQ(world.GetScene().TimeScale(), 1.0f);
}

TEST_F(AdManagerTest, TheGameClockStandsStillWhileAnAdCoversTheGame) {
    Start();
    world.GetScene().SetTimeScale(0.5f);   // whatever the game had set is kept
    for (AdType type : {AdType::Rewarded, AdType::Interstitial}) {
        SCOPED_TRACE(AdTypeName(type));
        net.FinishLoad(type);
        if (type == AdType::Rewarded)
            ads->ShowRewardedAd(reward);
        else
            ads->ShowInterstitialAd();
        EXPECT_EQ(world.GetScene().TimeScale(), 0.0f);
        const double time = world.GetScene().Time();
        const auto steps = world.GetScene().PhysicsStepCount();
        const double real = net.UpdatedSeconds();
        world.StepSeconds(3.0);
        EXPECT_EQ(world.GetScene().Time(), time);
        EXPECT_EQ(world.GetScene().PhysicsStepCount(), steps);
        // The ad's own clock runs on the real frame time.
        EXPECT_NEAR(net.UpdatedSeconds() - real, 3.0, 1e-3);
        net.Complete();
        EXPECT_EQ(world.GetScene().TimeScale(), 0.5f);
        world.StepSeconds(1.0);
        EXPECT_NEAR(world.GetScene().Time() - time, 0.5, 1e-3);
    }
    // Closed early, the clock runs again too.
    net.FinishLoad(AdType::Rewarded);
    ads->ShowRewardedAd(reward);
    net.CloseEarly();
    EXPECT_EQ(world.GetScene().TimeScale(), 0.5f);
}

TEST_F(AdManagerTest, ARewardThatSetsTheClockIsNotUndoneWhenTheAdCloses) {
    Start();
    world.GetScene().SetTimeScale(0.0f);   // the race paused for an offer paid by an ad
    net.FinishLoad(AdType::Rewarded);
    ads->ShowRewardedAd([this] { world.GetScene().SetTimeScale(1.0f); });
    net.Complete();
    EXPECT_EQ(world.GetScene().TimeScale(), 1.0f);
    world.StepSeconds(0.5);
    EXPECT_EQ(world.GetScene().TimeScale(), 1.0f);
}

// The desktop network end to end: the ad counts down in real frame time while the game
// stands, then pays.
// A rewarded ask while an interstitial covers the game is refused by the network, but the
// rewarded ad is still loaded: no "no video" message, no loading panel left up, and the ad's
// badge (adLoaded) stays right, so the next ask once the interstitial is gone shows it.
TEST_F(AdManagerTest, ARewardedAskRefusedUnderAnInterstitialKeepsTheLoadedAd) {
    Start();
    net.FinishLoad(AdType::Rewarded);
    net.FinishLoad(AdType::Interstitial);
    ASSERT_TRUE(ads->adLoaded());
    ads->ShowInterstitialAd();
    ASSERT_EQ(net.ShownAd(), AdType::Interstitial);
    const int loads = net.LoadCount(AdType::Rewarded);
    ads->ShowRewardedAd(reward);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(ads->adLoaded());
    EXPECT_EQ(net.LoadCount(AdType::Rewarded), loads);
    net.Complete();   // the interstitial ends; the clock runs again
    world.StepSeconds(3.0);
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(ads->adLoaded());
    EXPECT_EQ(rewards, 0);
    ads->ShowRewardedAd(reward);
    EXPECT_EQ(net.ShownAd(), AdType::Rewarded);
    net.Complete();
    EXPECT_EQ(rewards, 1);
}

// Asked again for an ad it holds, a network says nothing: the manager still knows it is
// loaded.
TEST_F(AdManagerTest, ARequestForAnAdTheNetworkHoldsCountsItAsLoaded) {
    SimulatedAdSettings settings;
    settings.loadDelaySeconds = 0.5f;
    settings.reloadAfterShow = false;
    SimulatedAdNetwork network(settings);
    Services::SetAds(&network);
    {
        test::ServiceTestScene other;
        AdManager& manager = other.GetScene().CreateObject("AdManager").AddComponent<AdManager>();
        other.Start();
        other.StepSeconds(0.6);
        ASSERT_TRUE(manager.adLoaded());
        ASSERT_TRUE(network.IsReady(AdType::Interstitial));
        manager.ShowInterstitialAd();
        ASSERT_EQ(network.ShownAd(), AdType::Interstitial);
        manager.ShowRewardedAd([] {});
        EXPECT_TRUE(manager.adLoaded());
        network.CloseShownAd();
        other.StepSeconds(3.0);
        EXPECT_TRUE(manager.adLoaded());
    }
    Services::SetAds(nullptr);
}

TEST(AdManagerOnTheSimulatedNetwork, AShownAdCompletesAfterItsDurationHeadless) {
    SimulatedAdSettings settings;
    settings.loadDelaySeconds = 1.0f;
    settings.rewardedSeconds = 5.0f;
    SimulatedAdNetwork network(settings);
    Services::SetAds(&network);
    {
        test::ServiceTestScene world;
        AdManager& ads = world.GetScene().CreateObject("AdManager").AddComponent<AdManager>();
        world.Start();
        world.StepSeconds(1.0);
        ASSERT_TRUE(ads.adLoaded());
        int rewards = 0;
        ads.ShowRewardedAd([&] { ++rewards; });
        const double time = world.GetScene().Time();
        world.StepSeconds(4.9);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(world.GetScene().Time(), time);
        EXPECT_TRUE(network.IsShowing());
        world.StepSeconds(0.15);
        EXPECT_EQ(rewards, 1);
        EXPECT_FALSE(network.IsShowing());
        world.StepSeconds(1.0);
        EXPECT_GT(world.GetScene().Time(), time + 0.9);
    }
    Services::SetAds(nullptr);
}

}   // namespace
}   // namespace br
