#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "game/flow/GameManager.h"
#include "game/services/AdManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/SocialNetworks.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/services/RecordingUrls.h"

namespace br {
namespace {

// The real game scene with the desktop services writing into its data directory.
TEST(GameSceneServices, TheAssembledGameSchedulesRemindersReportsRacesAndWiresItsButtons) {
    test::GameSceneFixture game;
    game.Start();
    game.Step();
    Scene& scene = game.session->GetScene();

    AdManager* ads = AdManager::Instance();
    // Fatal checks, because the lines below dereference these pointers.
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->LoadingPanel, nullptr);
    ASSERT_NE(ads->adNotReadyMessage, nullptr);
    EXPECT_FALSE(ads->LoadingPanel->ActiveSelf());
    EXPECT_FALSE(ads->adNotReadyMessage->ActiveSelf());
    AppReviewManager* review = AppReviewManager::Instance();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->currentStoreType(), StoreType::Bazaar);   // as shipped
    EXPECT_NE(review->reviewButton, nullptr);

    // No race has run yet, so these entries come from start-up alone.
    const auto reminders = nlohmann::json::parse(test::ReadBytes(game.dir / "notifications.json"));
    EXPECT_EQ(reminders.size(), 11u);

    GameManager::Instance()->PlayGame();
    GameManager::Instance()->GameOver();
    // The log holds one JSON object per line. No frame is stepped after GameOver(), so both events
    // must already be in the file, and comparing the whole list also fails on an extra or
    // reordered event.
    std::istringstream lines(test::ReadBytes(game.dir / "analytics.jsonl"));
    std::vector<std::string> statuses;
    for (std::string line; std::getline(lines, line);) statuses.push_back(nlohmann::json::parse(line)["status"]);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Start", "Fail"}));

    // The not-ready message hides again through its own button.
    ads->adNotReadyMessage->SetActive(true);
    // Found by object name, so renaming the button in the scene means changing it here too.
    UiButton* ok = ads->adNotReadyMessage->Find("OkButton")->GetComponent<UiButton>();
    ASSERT_TRUE(ok->Click());
    EXPECT_FALSE(ads->adNotReadyMessage->ActiveSelf());

    // The social button, on the home panel, asks for the configured page.
    GameManager::Instance()->LoadLevel();
    RecordingUrls urls;
    Services::SetUrls(&urls);
    SocialNetworks* social = scene.FindComponent<SocialNetworks>();
    ASSERT_NE(social, nullptr);
    ASSERT_TRUE(social->Object().Find("InstagramButton")->GetComponent<UiButton>()->Click());
    EXPECT_EQ(urls.Requested(), (std::vector<std::string>{social->instagramPage}));
    // Services was given the address of a local, so it is cleared before urls goes out of scope.
    Services::SetUrls(nullptr);
}

}   // namespace
}   // namespace br
