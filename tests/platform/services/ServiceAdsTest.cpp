/*
 * Drives a simulated ad network through small time steps and checks loading, showing, closing,
 * fill rate, the screen to draw and the settings read from JSON. The usual course is Make, Load,
 * an Update that delivers the ad, Show, then Run until the ad ends. Time moves only through
 * Update, so nothing here waits for a real clock. The fixture records the network's events as text
 * in one list, which lets a test check their order across kinds. The settings tests use a
 * temporary file and the captured log instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A network with round numbers and a log of its events ("Loaded Rewarded", "Completed ...").
class SimulatedAdsTest : public ::testing::Test {
protected:
    // Each call builds a new network, so a loop over cases begins with nothing loaded or shown.
    // The event list is not cleared here.
    void Make(SimulatedAdSettings s) {
        net = std::make_unique<SimulatedAdNetwork>(s);
        net->Init(nullptr);
        held += net->onLoaded.Subscribe([this](AdType t) { events.push_back(std::string("Loaded ") + AdTypeName(t)); });
        held += net->onCompleted.Subscribe(
            [this](AdType t) { events.push_back(std::string("Completed ") + AdTypeName(t)); });
        held += net->onClosed.Subscribe([this](AdType t) { events.push_back(std::string("Closed ") + AdTypeName(t)); });
    }
    static SimulatedAdSettings Settings(double fill = 1.0, float delay = 1.0f) {
        SimulatedAdSettings s;
        s.fillRate = fill;
        s.loadDelaySeconds = delay;
        s.rewardedSeconds = 5.0f;
        s.interstitialSeconds = 3.0f;
        // Off by default, so that no unasked "Loaded" event appears among those a test expects;
        // the reload test turns it on.
        s.reloadAfterShow = false;
        return s;
    }
    void Run(float seconds) {
        // The margin absorbs rounding in the summed frame times: Run(1.0f) is meant to be 60
        // updates, and a sum just under 1 would otherwise add another.
        for (float t = 0.0f; t + 1e-4f < seconds; t += kFrame) net->Update(kFrame);
    }

    std::unique_ptr<SimulatedAdNetwork> net;
    std::vector<std::string> events;
    Subscriptions held;
};

TEST_F(SimulatedAdsTest, LoadArrivesAfterItsDelayFromUpdateNeverInsideTheCall) {
    Make(Settings(1.0, 1.0f));
    net->Load(AdType::Rewarded);
    net->Load(AdType::Rewarded);   // already loading: still one ad, one event
    EXPECT_FALSE(net->IsReady(AdType::Rewarded));
    Run(0.95f);
    EXPECT_FALSE(net->IsReady(AdType::Rewarded));
    EXPECT_TRUE(events.empty());
    // Brings the total to 1.05 s, just past the delay of 1 s.
    Run(0.1f);
    EXPECT_TRUE(net->IsReady(AdType::Rewarded));
    EXPECT_FALSE(net->IsReady(AdType::Interstitial));
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded Rewarded"}));

    // A zero delay still waits for the next Update.
    Make(Settings(1.0, 0.0f));
    net->Load(AdType::Banner);
    EXPECT_FALSE(net->IsReady(AdType::Banner));
    net->Update(kFrame);
    EXPECT_TRUE(net->IsReady(AdType::Banner));
}

TEST_F(SimulatedAdsTest, ShownAdCompletesAfterItsDurationInRealSeconds) {
    struct Case {
        AdType type;
        float seconds;
        const char* logged;
    };
    for (const Case c : {Case{AdType::Rewarded, 5.0f, "Ads: showing a rewarded ad for 5 s"},
                         Case{AdType::Interstitial, 3.0f, "Ads: showing an interstitial ad for 3 s"}}) {
        SCOPED_TRACE(AdTypeName(c.type));
        Make(Settings(1.0, 0.0f));
        EXPECT_FALSE(net->Show(c.type));   // nothing loaded
        net->Load(c.type);
        net->Update(kFrame);
        // Drops the "Loaded" event, leaving only what showing the ad brings.
        events.clear();
        LogCapture log;
        ASSERT_TRUE(net->Show(c.type));
        ASSERT_FALSE(log.Lines().empty());
        // Read directly after Show, while its message is still the last line.
        EXPECT_EQ(log.Lines().back().text, c.logged);
        EXPECT_TRUE(net->IsShowing());
        EXPECT_FALSE(net->IsReady(c.type));   // used up
        EXPECT_FALSE(net->Show(c.type));
        // Stops 0.05 s short of the end; the later 0.1 s goes just as far beyond it.
        Run(c.seconds - 0.05f);
        EXPECT_TRUE(net->IsShowing());
        EXPECT_GT(net->RemainingSeconds(), 0.0f);
        EXPECT_TRUE(events.empty());
        Run(0.1f);
        EXPECT_FALSE(net->IsShowing());
        const std::string name = AdTypeName(c.type);
        // Completion is reported before the close, so a listener to onClosed already knows whether
        // the ad was seen to its end.
        EXPECT_EQ(events, (std::vector<std::string>{"Completed " + name, "Closed " + name}));
    }
}

TEST_F(SimulatedAdsTest, ClosingEarlyGivesNoCompletion) {
    Make(Settings(1.0, 0.0f));
    net->Load(AdType::Rewarded);
    net->Update(kFrame);
    events.clear();
    ASSERT_TRUE(net->Show(AdType::Rewarded));
    Run(2.0f);
    net->CloseShownAd();
    EXPECT_EQ(events, (std::vector<std::string>{"Closed Rewarded"}));
    // Passes the moment at which the ad would have ended by itself, where a completion left
    // pending would show up.
    Run(5.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SimulatedAdsTest, BannerStaysShownAndNeverCoversTheApp) {
    Make(Settings(1.0, 0.0f));
    net->Load(AdType::Banner);
    net->Update(kFrame);
    ASSERT_TRUE(net->Show(AdType::Banner));
    EXPECT_TRUE(net->BannerShown());
    // IsShowing speaks of full-screen ads alone; a banner has its own query and, unlike them, is
    // not used up by being shown.
    EXPECT_FALSE(net->IsShowing());
    EXPECT_TRUE(net->IsReady(AdType::Banner));
    // A full-screen ad can still be shown over it.
    net->Load(AdType::Interstitial);
    net->Update(kFrame);
    EXPECT_TRUE(net->Show(AdType::Interstitial));
}

TEST_F(SimulatedAdsTest, OneFullScreenAdAtATime) {
    Make(Settings(1.0, 0.0f));
    net->Load(AdType::Rewarded);
    net->Load(AdType::Interstitial);
    net->Update(kFrame);
    ASSERT_TRUE(net->Show(AdType::Interstitial));
    // The refused call must leave the loaded ad in place, as the next check confirms.
    EXPECT_FALSE(net->Show(AdType::Rewarded));
    EXPECT_TRUE(net->IsReady(AdType::Rewarded));   // kept for later
    EXPECT_EQ(net->ShownAd(), AdType::Interstitial);
}

TEST_F(SimulatedAdsTest, FillRateDecidesWhetherALoadBringsAnAd) {
    Make(Settings(0.0, 0.0f));
    net->Load(AdType::Rewarded);
    net->Update(kFrame);
    EXPECT_FALSE(net->IsReady(AdType::Rewarded));
    // A load that brings no ad raises no event, so a listener cannot wait for one.
    EXPECT_TRUE(events.empty());
    // The request is over: asking again starts a new one.
    net->Load(AdType::Rewarded);
    net->Update(kFrame);
    EXPECT_FALSE(net->IsReady(AdType::Rewarded));

    // Half the requests filled, in the same order for the same seed after every Init.
    auto fills = [&] {
        std::string pattern;
        for (int i = 0; i < 200; ++i) {
            net->Load(AdType::Interstitial);
            net->Update(kFrame);
            const bool ready = net->IsReady(AdType::Interstitial);
            pattern += ready ? '1' : '0';
            // A filled ad is shown and closed at once to use it up; otherwise the next round would
            // find it still ready and learn nothing about a new request.
            if (ready) {
                net->Show(AdType::Interstitial);
                net->CloseShownAd();
            }
        }
        return pattern;
    };
    Make(Settings(0.5, 0.0f));
    const std::string first = fills();
    const auto filled = std::count(first.begin(), first.end(), '1');
    // About 100 of 200 are expected, with a standard deviation near 7, so these bounds lie more
    // than four deviations away. The seed makes the result repeatable in any case.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    // Puts the random sequence back to its start; without that the second pattern would continue
    // the first.
    net->Init(nullptr);
    EXPECT_EQ(fills(), first);
}

TEST_F(SimulatedAdsTest, ReloadAfterShowFetchesTheNextAd) {
    SimulatedAdSettings s = Settings(1.0, 1.0f);
    s.reloadAfterShow = true;
    Make(s);
    net->Load(AdType::Rewarded);
    Run(1.0f);
    ASSERT_TRUE(net->Show(AdType::Rewarded));
    events.clear();
    // Only one of the ad's five seconds has passed, yet the next ad is ready: the reload starts
    // with the showing, not with its end.
    Run(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded Rewarded"}));
    EXPECT_TRUE(net->IsReady(AdType::Rewarded));
}

TEST_F(SimulatedAdsTest, ListenersMayShowTheNextAdFromTheCloseEvent) {
    Make(Settings(1.0, 0.0f));
    net->Load(AdType::Rewarded);
    net->Load(AdType::Interstitial);
    net->Update(kFrame);
    held += net->onClosed.Subscribe([this](AdType t) {
        if (t == AdType::Rewarded) {
            // Works only if the network has let go of the finished ad before raising onClosed,
            // since a second full-screen ad is refused while one is up.
            EXPECT_TRUE(net->Show(AdType::Interstitial));
        }
    });
    ASSERT_TRUE(net->Show(AdType::Rewarded));
    Run(5.05f);
    EXPECT_EQ(net->ShownAd(), AdType::Interstitial);
    // The interstitial began about 0.05 s before the run ended, so nearly all of its 3 s remain.
    EXPECT_NEAR(net->RemainingSeconds(), 3.0f, 0.1f);
}

TEST_F(SimulatedAdsTest, InitStartsAfresh) {
    Make(Settings(1.0, 0.0f));
    net->Load(AdType::Rewarded);
    net->Load(AdType::Banner);
    net->Update(kFrame);
    net->Show(AdType::Banner);
    net->Show(AdType::Rewarded);
    int initialised = 0;
    net->Init([&] { ++initialised; });
    // The callback has already run when Init returns; no Update is needed.
    EXPECT_EQ(initialised, 1);
    EXPECT_FALSE(net->IsShowing());
    EXPECT_FALSE(net->BannerShown());
    EXPECT_FALSE(net->IsReady(AdType::Banner));
}

// What the game draws of a shown ad: its kind and the seconds left; the close button from
// its setting's second on, never for a negative setting; nothing once it is over.
TEST_F(SimulatedAdsTest, TheScreenToDrawOffersTheCloseButtonFromItsSecond) {
    struct Case {
        const char* what;
        AdType type;
        float closeAfter;
        float closedUntil;   // seconds shown without a close button
    };
    const Case cases[] = {
        {"interstitial, closable after 1 s", AdType::Interstitial, 1.0f, 1.0f},
        {"interstitial, closable at once", AdType::Interstitial, 0.0f, 0.0f},
        {"rewarded, never closable", AdType::Rewarded, -1.0f, 5.0f},
        {"rewarded, closable after 2 s", AdType::Rewarded, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedAdSettings s = Settings(1.0, 0.0f);
        // The setting of the other type is -1, so a button governed by the wrong setting would
        // fail the case.
        s.interstitialCloseAfterSeconds = c.type == AdType::Interstitial ? c.closeAfter : -1.0f;
        s.rewardedCloseAfterSeconds = c.type == AdType::Rewarded ? c.closeAfter : -1.0f;
        Make(s);
        EXPECT_FALSE(net->ScreenToDraw().has_value());
        net->Load(c.type);
        net->Update(kFrame);
        ASSERT_TRUE(net->Show(c.type));
        std::optional<AdScreen> screen = net->ScreenToDraw();
        ASSERT_TRUE(screen.has_value());
        EXPECT_EQ(screen->type, c.type);
        EXPECT_NEAR(screen->remainingSeconds, net->DurationSeconds(c.type), 1e-4f);
        EXPECT_EQ(screen->canClose, c.closedUntil <= 0.0f);
        // Skips the ad closable at once, already checked above, and the one never closable, whose
        // 5 s equal its whole duration.
        if (c.closedUntil > 0.0f && c.closedUntil < net->DurationSeconds(c.type)) {
            Run(c.closedUntil - 0.1f);
            EXPECT_FALSE(net->ScreenToDraw()->canClose);
            // From 0.1 s before the button's second to 0.05 s after it.
            Run(0.15f);
            EXPECT_TRUE(net->ScreenToDraw()->canClose);
        }
        Run(net->DurationSeconds(c.type) + 0.1f);
        EXPECT_FALSE(net->ScreenToDraw().has_value());
        EXPECT_FALSE(net->BannerToDraw());
    }
}

TEST(SimulatedAdSettings, ReadsTheFileAndKeepsDefaultsForWhatIsMissingOrWrong) {
    test::TempDir dir;
    const auto file = dir / "ads.json";
    test::WriteBytes(file, R"({"fillRate": 0.25, "loadDelaySeconds": 0.5, "rewardedSeconds": 2,
                              "reloadAfterShow": false, "seed": 7, "interstitialCloseAfterSeconds": 2.5})");
    SimulatedAdSettings s = SimulatedAdSettings::Load(file);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_FLOAT_EQ(s.loadDelaySeconds, 0.5f);
    EXPECT_FLOAT_EQ(s.rewardedSeconds, 2.0f);
    // Left out of the file, so it is compared with a default-constructed value; the test need not
    // change when the default does.
    EXPECT_FLOAT_EQ(s.interstitialSeconds, SimulatedAdSettings{}.interstitialSeconds);
    EXPECT_FALSE(s.reloadAfterShow);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_FLOAT_EQ(s.interstitialCloseAfterSeconds, 2.5f);
    EXPECT_FLOAT_EQ(s.rewardedCloseAfterSeconds, SimulatedAdSettings{}.rewardedCloseAfterSeconds);

    struct Bad {
        const char* text;
        const char* named;   // what the error names
    };
    // Covers numbers out of range, wrong types, a document that is not an object and text that is
    // not JSON. Each must give exactly one error, naming the fault and the file.
    for (const Bad b :
         {Bad{R"({"fillRate": 1.5})", "fillRate must be a number from 0 to 1; using 1"},
          Bad{R"({"loadDelaySeconds": -1})", "loadDelaySeconds must be a number from 0 to 3600; using 1"},
          Bad{R"({"rewardedSeconds": "long"})", "rewardedSeconds"}, Bad{R"({"reloadAfterShow": 1})", "reloadAfterShow"},
          Bad{R"({"seed": -3})", "seed"}, Bad{R"({"rewardedCloseAfterSeconds": -2})", "rewardedCloseAfterSeconds"},
          Bad{"[1, 2]", "not a JSON object"}, Bad{"{fillRate", "not JSON"}}) {
        SCOPED_TRACE(b.text);
        test::WriteBytes(file, b.text);
        LogCapture log;
        s = SimulatedAdSettings::Load(file);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(b.named), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("ads.json"), std::string::npos);
        // Holds for every case, as fillRate is either missing or rejected. The 0.25 read earlier
        // must not survive either.
        EXPECT_DOUBLE_EQ(s.fillRate, 1.0);
    }

    LogCapture log;
    s = SimulatedAdSettings::Load(dir / "missing.json");
    // A file that is not there is mentioned in the log by name, and Load still returns.
    EXPECT_TRUE(log.Contains("missing.json"));
}

TEST(SimulatedAdSettings, TheShippedFileIsValid) {
    LogCapture log;
    // Only the log matters here: Load reports a bad value as an error and goes on with the
    // default, so its result would not show the problem.
    SimulatedAdSettings::Load(Paths::Asset("config/ads.json"));
    EXPECT_TRUE(log.Errors().empty());
}

}   // namespace
}   // namespace br
