#include <gtest/gtest.h>

#include <string>

#include "game/boosters/MagnetController.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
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

    test::RecordingServices services;
    RecordingAds& ads = services.ads;
    test::GameSceneFixture game;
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
    StandOnPad();
    ASSERT_EQ(ads.ShownAd(), AdType::Rewarded);
    ads.CloseEarly();
    game.Step();
    EXPECT_EQ(magnets, 0);
    EXPECT_TRUE(PadThere());

    ads.FinishLoad(AdType::Rewarded);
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

INSTANTIATE_TEST_SUITE_P(Levels, PaidPad, ::testing::Values(4, 5, 61),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace br
