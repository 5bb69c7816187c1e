#include <gtest/gtest.h>

#include <string>

#include "game/boosters/MagnetController.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br {
namespace {

// A pad laid into the running game scene at a saved level number, as a level layout lays it:
// its three badges start hidden.
class MagnetPadTest : public ::testing::TestWithParam<int> {
protected:
    void StartAtLevel(int level) {
        GameData saved;
        saved.levelNumber = std::to_string(level);
        FileDataHandler<GameData>(game.dir.Path(), "data.json").Save(saved);
        game.Start();
        game.Step();
        Scene& scene = game.session->GetScene();
        SceneObject& o = scene.CreateObject("MagnetPad");
        o.SetTag("Magnet");
        pad = &o.AddComponent<MagnetController>();
        auto badge = [&](const char* name) {
            SceneObject& b = scene.CreateObject(name, &o);
            b.SetActive(false);
            return &b;
        };
        pad->freeObject = badge("Free");
        pad->loadingObject = badge("Loading");
        pad->adObject = badge("Ad");
        game.Step();
    }
    // What the player's racer does standing on the pad for one physics step.
    void StandOnPad() {
        pad->Magnet([this] { ++magnets; });
    }
    bool PadThere() const { return pad->Object().ActiveSelf(); }
    // A few physics steps off the pad.
    void StepOff() {
        const std::uint64_t from = game.session->GetScene().PhysicsStepCount();
        while (game.session->GetScene().PhysicsStepCount() < from + 3) game.Step();
    }

    test::GameSceneFixture game;

    test::RecordingServices& services = game.RecordServices();

    RecordingAds& ads = services.ads;
    MagnetController* pad = nullptr;
    int magnets = 0;
};

class FreePad : public MagnetPadTest {};

TEST_P(FreePad, InTheFirstThreeLevelsThePadShowsFreeAndGrantsAtOnce) {
    StartAtLevel(GetParam());
    EXPECT_TRUE(pad->itsFree());
    EXPECT_TRUE(pad->freeObject->ActiveSelf());
    ads.FinishLoad(AdType::Rewarded);
    game.Step();
    EXPECT_FALSE(pad->adObject->ActiveSelf());   // left as the editor set them
    EXPECT_FALSE(pad->loadingObject->ActiveSelf());
    StandOnPad();
    EXPECT_EQ(magnets, 1);
    EXPECT_FALSE(PadThere());
    EXPECT_EQ(ads.ShowCount(AdType::Rewarded), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FreePad, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

class PaidPad : public MagnetPadTest {};

TEST_P(PaidPad, FromLevelFourThePadGrantsOnlyAfterACompletedAd) {
    StartAtLevel(GetParam());
    EXPECT_FALSE(pad->itsFree());
    EXPECT_FALSE(pad->freeObject->ActiveSelf());

    // No ad ready: standing on it, step after step, grants nothing.
    for (int i = 0; i < 5; ++i) StandOnPad();
    game.Step();
    EXPECT_EQ(magnets, 0);
    EXPECT_TRUE(PadThere());

    // Closed early: nothing.
    ads.FinishLoad(AdType::Rewarded);
    StepOff();
    StandOnPad();
    ASSERT_EQ(ads.ShownAd(), AdType::Rewarded);
    ads.CloseEarly();
    game.Step();
    EXPECT_EQ(magnets, 0);
    EXPECT_TRUE(PadThere());

    ads.FinishLoad(AdType::Rewarded);
    StepOff();
    StandOnPad();
    EXPECT_EQ(magnets, 0);
    ads.Complete();
    EXPECT_EQ(magnets, 1);
    EXPECT_FALSE(PadThere());
}

TEST_P(PaidPad, TheAdAndLoadingBadgesFollowTheAdsReadinessFrameByFrame) {
    StartAtLevel(GetParam());
    EXPECT_TRUE(pad->loadingObject->ActiveSelf());
    EXPECT_FALSE(pad->adObject->ActiveSelf());
    ads.FinishLoad(AdType::Rewarded);
    game.Step();
    EXPECT_FALSE(pad->loadingObject->ActiveSelf());
    EXPECT_TRUE(pad->adObject->ActiveSelf());
    // Asking for the ad uses it up: loading again until the next one arrives.
    StandOnPad();
    ads.CloseEarly();
    game.Step();
    EXPECT_TRUE(pad->loadingObject->ActiveSelf());
    EXPECT_FALSE(pad->adObject->ActiveSelf());
}

// The probe calls the pad every physics step the racer stands on it: one stay is one ask, so
// with no ad ready the player sees one loading panel and one "no video" message, not one per
// step; stepping off and on again asks again.
TEST_P(PaidPad, OneStayWithNoAdReadyAsksOnce) {
    StartAtLevel(GetParam());
    const GameSceneRefs& refs = game.Refs();
    const int loadsBefore = ads.LoadCount(AdType::Rewarded);
    Scene& scene = game.session->GetScene();
    const std::uint64_t from = scene.PhysicsStepCount();
    int notReadyShown = 0;
    bool wasShown = false;
    while (scene.PhysicsStepCount() < from + 200) {   // 4 seconds on the pad
        StandOnPad();
        game.Step();
        const bool shown = refs.services.adNotReadyMessage->ActiveSelf();
        if (shown && !wasShown) ++notReadyShown;
        wasShown = shown;
    }
    EXPECT_EQ(ads.LoadCount(AdType::Rewarded) - loadsBefore, 1);
    EXPECT_EQ(notReadyShown, 1);
    EXPECT_FALSE(refs.services.adLoadingPanel->ActiveSelf());
    EXPECT_EQ(magnets, 0);

    refs.services.adNotReadyOkButton->Click();
    StepOff();
    StandOnPad();
    EXPECT_EQ(ads.LoadCount(AdType::Rewarded) - loadsBefore, 2);
    EXPECT_TRUE(refs.services.adLoadingPanel->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, PaidPad, ::testing::Values(4, 5, 61),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}   // namespace
}   // namespace br
