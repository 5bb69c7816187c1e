#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "game/services/NotificationManager.h"
#include "platform/core/Random.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ServiceFiles.h"
#include "tests/game/services/ServiceTestScene.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
using namespace std::chrono_literals;

const std::vector<std::chrono::seconds> kExpectedDelays = {1h,      2h + 30min, 5h,       12h,      24h,     2 * 24h,
                                                           4 * 24h, 7 * 24h,    14 * 24h, 21 * 24h, 30 * 24h};

// A draw is used as an index into this list, so its order has to match the manager's own. The
// desktop test only searches for the pair and would not notice a swap.
const std::vector<std::pair<std::string, std::string>> kExpectedPairs = {
    {"Let's have some fun 😁🥰", "Come into the game 🎮"},
    {"Game time 😍🎮", "Come and be the first in the race 🏃"},
    {"Everyone passed us 😭", "Please help us 🥺🙏"},
    {"There are many bricks here 😍", "Can you collect them all? 🤔"},
};

// One start of the game scene with a NotificationManager.
void StartGame() {
    test::ServiceTestScene world;
    world.GetScene().CreateObject("NotificationManager").AddComponent<NotificationManager>();
    world.Start();
}

TEST(NotificationManager, EachStartReplacesAllRemindersByElevenFreshOnes) {
    test::RecordingServices services;
    RecordingNotifications& n = services.notifications;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Without this the second pass would also see the calls of the first.
        n.Clear();
        StartGame();
        std::vector<std::string> calls = {"Init", "CancelAll"};
        // CancelAll has to come before the first Send, or it would remove the new reminders along
        // with the old.
        calls.insert(calls.end(), 11, "Send");
        EXPECT_EQ(n.Calls(), calls);
        ASSERT_EQ(n.Scheduled().size(), 11u);
        for (std::size_t i = 0; i < 11; ++i) {
            const LocalNotification& s = n.Scheduled()[i];
            EXPECT_EQ(s.delay, kExpectedDelays[i]) << i;
            EXPECT_EQ(s.smallIcon, "icon_0");
            EXPECT_EQ(s.largeIcon, "icon_1");
            EXPECT_EQ(s.customData, "");
        }
    }
}

// The manager alone, so no other start draws from the shared generator before it.
void StartAlone() {
    Scene scene;
    scene.CreateObject("NotificationManager").AddComponent<NotificationManager>();
    scene.FinishAssembly();
    scene.Tick(Time::kHeadlessFrame);
}

TEST(NotificationManager, EveryReminderCarriesTheRowOfItsOwnDraw) {
    test::RecordingServices services;
    for (std::uint64_t seed : {1u, 2u, 77u}) {
        SCOPED_TRACE(seed);
        services.notifications.Clear();
        Random::Seed(seed);
        std::vector<int> draws;
        for (int i = 0; i < 11; ++i) draws.push_back(Random::Range(0, 4));
        // Seeding again puts the generator back where the predicted draws began. The match holds
        // only while the manager draws once per reminder, in order of delay, from the same range
        // of 0 to 3.
        Random::Seed(seed);
        StartAlone();
        const auto& sent = services.notifications.Sent();
        ASSERT_EQ(sent.size(), 11u);
        for (std::size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(sent[i].title, kExpectedPairs[draws[i]].first) << i;
            EXPECT_EQ(sent[i].text, kExpectedPairs[draws[i]].second) << i;
        }
    }
}

// The desktop file across two starts half an hour apart.
TEST(NotificationManager, TheDesktopFileHoldsElevenRemindersCountedFromTheLastStart) {
    test::TempDir dir;
    auto now = *servicefiles::ParseUtc("2026-12-23T08:30:00Z");
    // The clock reads now by reference, so moving the variable moves the time the service sees.
    DesktopNotifications desktop([&] { return now; }, dir.Path());
    test::RecordingServices services;
    Services::SetNotifications(&desktop);
    StartGame();
    now += 30min;
    StartGame();

    const auto json = nlohmann::json::parse(test::ReadBytes(dir / "notifications.json"));
    ASSERT_TRUE(json.is_array());
    // Eleven and not twenty-two: the second start has dropped the reminders of the first.
    ASSERT_EQ(json.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(json[i]["due"], servicefiles::FormatUtc(now + kExpectedDelays[i])) << i;
        const std::pair<std::string, std::string> pair{json[i]["title"], json[i]["text"]};
        EXPECT_NE(std::find(kExpectedPairs.begin(), kExpectedPairs.end(), pair), kExpectedPairs.end());
        EXPECT_EQ(json[i].size(), 6u);
    }
    // The last start was at 09:00, so one hour gives 10:00. Thirty days from 23 December are 8 up
    // to the 31st and 22 in January.
    EXPECT_EQ(json[0]["due"], "2026-12-23T10:00:00Z");
    EXPECT_EQ(json[10]["due"], "2027-01-22T09:00:00Z");
    Services::SetNotifications(nullptr);
}

}   // namespace
}   // namespace br
