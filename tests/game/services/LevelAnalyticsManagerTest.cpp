#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "game/services/LevelAnalyticsManager.h"
#include "platform/services/DesktopAnalytics.h"
#include "tests/game/services/ServiceTestScene.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
using Event = RecordingAnalytics::Event;
constexpr auto kStart = ProgressionStatus::Start;
constexpr auto kComplete = ProgressionStatus::Complete;
constexpr auto kFail = ProgressionStatus::Fail;

class LevelAnalyticsTest : public ::testing::Test {
protected:
    explicit LevelAnalyticsTest(int level = 7) : world(level) {
        world.GetScene().CreateObject("LevelAnalyticsManager").AddComponent<LevelAnalyticsManager>();
        world.Start();
    }
    const std::vector<Event>& Events() const { return services.analytics.Events(); }

    // Members are destroyed in reverse order, so the recorders outlive the scene whose components
    // report to them.
    test::RecordingServices services;
    test::ServiceTestScene world;
};

TEST_F(LevelAnalyticsTest, ARaceIsReportedUnderTheNumberItStartedWith) {
    EXPECT_EQ(services.analytics.InitCount(), 1);
    EXPECT_TRUE(Events().empty());   // the first level's Reset and LoadLevel report nothing

    world.game->PlayGame();
    world.game->LevelWon();
    EXPECT_EQ(world.game->levelNumber(), 8);
    EXPECT_EQ(Events(), (std::vector<Event>{{kStart, "Level_7"}, {kComplete, "Level_7"}}));

    world.game->LoadLevel();
    world.game->PlayGame();
    world.game->GameOver();
    // Lost, then loaded again and played: a new Start for the same number.
    world.game->LoadLevel();
    world.game->PlayGame();
    world.game->GameOver();
    EXPECT_EQ(Events(),
              (std::vector<Event>{{kStart, "Level_7"},
                                  {kComplete, "Level_7"},
                                  {kStart, "Level_8"},
                                  {kFail, "Level_8"},
                                  {kStart, "Level_8"},
                                  {kFail, "Level_8"}}));
}

TEST_F(LevelAnalyticsTest, ALevelNotPlayedReportsNothing) {
    // Skipped through an ad: the number advances and the next level loads, no race ran.
    world.game->LoadLevel();
    world.game->LoadLevel();
    EXPECT_TRUE(Events().empty());
    // An end without a started race, or a second end of one race, is not a race result.
    world.game->GameOver();
    world.game->PlayGame();
    world.game->LevelWon();
    world.game->GameOver();
    EXPECT_EQ(Events(), (std::vector<Event>{{kStart, "Level_7"}, {kComplete, "Level_7"}}));
}

TEST(LevelAnalyticsOnTheDesktop, EachEventIsOneJsonLineInTheDataDirectory) {
    test::TempDir dir;
    DesktopAnalytics desktop([] { return std::chrono::system_clock::time_point{}; }, dir.Path());
    test::RecordingServices services;
    Services::SetAnalytics(&desktop);
    {
        test::ServiceTestScene world(12);
        world.GetScene().CreateObject("LevelAnalyticsManager").AddComponent<LevelAnalyticsManager>();
        world.Start();
        world.game->PlayGame();
        world.game->GameOver();
    }
    Services::SetAnalytics(nullptr);
    std::istringstream in(test::ReadBytes(dir / "analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              (nlohmann::json{{"time", "1970-01-01T00:00:00.000Z"}, {"status", "Start"}, {"progression", "Level_12"}}));
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[1]["progression"], "Level_12");
}

}   // namespace
}   // namespace br
