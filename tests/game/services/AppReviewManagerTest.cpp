#include <gtest/gtest.h>

#include "game/services/AppReviewManager.h"
#include "platform/core/Random.h"
#include "platform/ui/UiButton.h"
#include "tests/game/services/ServiceTestScene.h"

namespace br {
namespace {

// An AppReviewManager of a chosen store with its message and review button, at a level
// number; Win() plays what the end of a won level raises.
class AppReviewTest : public ::testing::Test {
protected:
    void Start(StoreType store, int levelNumber) {
        world.reset();   // the previous scene's singletons go first
        world = std::make_unique<test::ServiceTestScene>(levelNumber);
        Scene& scene = world->GetScene();
        message = &scene.CreateObject("ReviewMessage");
        message->SetActive(false);
        button = &scene.CreateObject("ReviewButton").AddComponent<UiButton>();
        review = &scene.CreateObject("AppReviewManager").AddComponent<AppReviewManager>();
        review->currentStore = store;
        review->applicationId = "com.example.game";
        review->reviewMessage = message;
        review->reviewButton = button;
        world->Start();
    }
    // The level is won (the number advances), the player stops on the coin grounds.
    void Win() {
        world->game->LevelWon();
        world->game->ShowLevelWonPanel();
    }
    // A win, then the shared generator seeded just before the request's moment, 2.5 s after
    // the panel event: the rest of the scene draws from it too when a level is won.
    void WinSeededAtTheRequest(std::uint64_t seed) {
        Win();
        world->StepSeconds(2.45);
        Random::Seed(seed);
        world->StepSeconds(0.15);
    }
    bool Asked() const { return message->ActiveSelf(); }

    test::RecordingServices services;
    std::unique_ptr<test::ServiceTestScene> world;
    SceneObject* message = nullptr;
    UiButton* button = nullptr;
    AppReviewManager* review = nullptr;
};

TEST_F(AppReviewTest, TheWinThatReachesLevelThreeAsksTwoAndAHalfSecondsAfterThePanelEvent) {
    for (StoreType store : {StoreType::Bazaar, StoreType::Myket}) {
        SCOPED_TRACE(StoreTypeName(store));
        Start(store, 2);
        Win();
        ASSERT_EQ(world->game->levelNumber(), 3);
        world->StepSeconds(2.45);
        EXPECT_FALSE(Asked());
        world->StepSeconds(0.1);
        EXPECT_TRUE(Asked());

        // Once per run: dismissed, it never comes back, whatever the level.
        message->SetActive(false);
        for (int i = 0; i < 12; ++i) {
            Win();
            world->StepSeconds(2.6);
        }
        EXPECT_FALSE(Asked());
    }
}

TEST_F(AppReviewTest, OtherLevelsAskWithAChanceOfOneInThreeFromTheSharedGenerator) {
    int asked = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Start(StoreType::Bazaar, 5);
        // What the one draw of this request will be.
        Random::Seed(seed);
        const bool expected = Random::Range(0, 3) == 0;
        WinSeededAtTheRequest(seed);
        EXPECT_EQ(Asked(), expected) << "seed " << seed;
        asked += Asked() ? 1 : 0;
    }
    EXPECT_GT(asked, 8);
    EXPECT_LT(asked, 35);
}

TEST_F(AppReviewTest, AnEarlierRandomRequestMeansNoneAtLevelThree) {
    // Find a seed whose first draw asks.
    std::uint64_t seed = 1;
    for (;; ++seed) {
        Random::Seed(seed);
        if (Random::Range(0, 3) == 0) break;
    }
    Start(StoreType::Myket, 1);
    WinSeededAtTheRequest(seed);   // to level 2: the random request fires
    ASSERT_TRUE(Asked());
    message->SetActive(false);
    Win();   // to level 3
    world->StepSeconds(2.6);
    EXPECT_FALSE(Asked());
}

// The request belongs to the time between races: the next race closes a message still up,
// and a request falling due while a race runs shows nothing and leaves the once-per-run
// request unspent.
TEST_F(AppReviewTest, NoMessageStaysOrAppearsDuringARace) {
    Start(StoreType::Bazaar, 2);
    Win();
    world->StepSeconds(2.6);
    ASSERT_TRUE(Asked());
    world->game->PlayGame();
    EXPECT_FALSE(Asked());
    world->StepSeconds(5.0);
    EXPECT_FALSE(Asked());

    Start(StoreType::Bazaar, 2);
    Win();
    world->StepSeconds(1.0);
    world->game->PlayGame();
    world->StepSeconds(2.0);
    EXPECT_FALSE(Asked()) << "shown during the race";
    world->game->GameOver();
    review->RequestReview();
    EXPECT_TRUE(Asked()) << "the skipped request counted as made";
}

TEST_F(AppReviewTest, AGooglePlayBuildNeverAsksAndDrawsNothing) {
    Start(StoreType::GooglePlay, 2);
    Random::Seed(9);
    const std::uint32_t first = Random::NextU32();
    for (int i = 0; i < 10; ++i) {
        WinSeededAtTheRequest(9);
        EXPECT_FALSE(Asked());
        EXPECT_EQ(Random::NextU32(), first) << "win " << i << " drew at the request's moment";
    }
}

TEST_F(AppReviewTest, TheReviewButtonHidesTheMessageAndOpensTheStoreOfTheBuild) {
    struct Case {
        StoreType store;
        std::vector<AndroidIntent> started;
    };
    const Case cases[] = {
        {StoreType::Bazaar,
         {{"android.intent.action.EDIT", "bazaar://details?id=com.example.game", "com.farsitel.bazaar"}}},
        {StoreType::Myket,
         {{"android.intent.action.VIEW", "myket://comment?id=com.example.game", "ir.mservices.market"}}},
        {StoreType::GooglePlay, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StoreTypeName(c.store));
        services.intents.Clear();
        Start(c.store, 1);
        message->SetActive(true);
        EXPECT_TRUE(button->Click());
        EXPECT_FALSE(Asked());
        EXPECT_EQ(services.intents.Started(), c.started);
    }
}

}   // namespace
}   // namespace br
