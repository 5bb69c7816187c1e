#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/brickrise/GameApp.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "game/scene/GameConfig.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line, nullptr, false));
    return out;
}

// `brickrise --headless --autoplay --races 30 --report r.json` from a fresh data directory,
// checked against what a player's 30 races leave behind: the save, the analytics, the
// reminders and the report agree with each other.
TEST(RacesInARow, ThirtyAutoplayRacesLeaveASaveAnalyticsAndRemindersThatAgreeWithTheReport) {
    constexpr int kRaces = 30;
    test::TempDir dir;
    GameOptions o;
    o.headless = true;
    o.autoplay = true;
    o.races = kRaces;
    o.seed = 5;
    o.dataDir = dir.Path();
    o.report = dir / "r.json";
    o.seconds = kRaces * 600.0;   // a bound, should a race never end
    std::FILE* out = std::fopen("/dev/null", "w");
    const int code = GameApp(o, out, out).Run();
    std::fclose(out);
    ASSERT_EQ(code, 0);

    const json report = ReadJson(dir / "r.json");
    ASSERT_TRUE(report.is_object());
    const json& races = report["races"];
    ASSERT_EQ(races.size(), static_cast<std::size_t>(kRaces));
    int won = 0, paid = 0;
    for (std::size_t i = 0; i < races.size(); ++i) {
        const std::string outcome = races[i]["outcome"];
        EXPECT_TRUE(outcome == "won" || outcome == "lost" || outcome == "died") << i << ": " << outcome;
        won += outcome == "won" ? 1 : 0;
        paid += races[i]["coinsPaid"].get<int>();
        // Each race is played at the level the previous ones reached.
        if (i > 0) {
            const int before = races[i - 1]["levelNumber"];
            EXPECT_EQ(races[i]["levelNumber"].get<int>(), before + (races[i - 1]["outcome"] == "won" ? 1 : 0)) << i;
        }
        // Knock-downs of the player are all an opponent's doing; a decided race had steps laid.
        const json& player = races[i]["racers"][0];
        EXPECT_EQ(player["knockedDownByOpponent"], player["knockDowns"]) << i;
        int laid = 0;
        for (const json& racer : races[i]["racers"]) laid += racer["stepsLaid"].get<int>();
        EXPECT_GT(laid, 0) << i;
        // Each race's frames are its own, from play to the decision: a frame or two more than
        // its game time, and the frames its booster offers held the game still (five seconds
        // each), never a load's or another race's (a load before each is its own).
        const json& frames = races[i]["frames"];
        const double extra = frames["count"].get<double>() - races[i]["seconds"].get<double>() * 60.0;
        EXPECT_GE(extra, 0.0) << i;
        EXPECT_LE(extra, 15 * 60.0) << i;
        EXPECT_GT(frames["loadWorstMs"].get<double>(), 0.0) << i;
        EXPECT_LE(frames["meanMs"].get<double>(), frames["worstMs"].get<double>()) << i;
        // A won race pays at least the plain reward (the last one's is still to come).
        if (outcome == "won" && i + 1 < races.size()) {
            EXPECT_GE(races[i]["coinsPaid"].get<int>(), 50) << i;
        }
    }

    const json& coins = report["coins"];
    EXPECT_EQ(coins["paid"].get<int>(), paid);
    int spent = 0;
    std::map<std::string, int> bought;
    for (const json& p : coins["purchases"]) {
        spent += p["price"].get<int>();
        ++bought[p["item"].get<std::string>()];
    }
    EXPECT_EQ(coins["spent"].get<int>(), spent);
    EXPECT_FALSE(coins["purchases"].empty()) << "the bot never bought an upgrade";
    EXPECT_FALSE(report["skinPicks"].empty()) << "the bot never picked a skin";

    const std::string codeWord = GameConfig::Load(Paths::Asset("config")).saveCodeWord;
    const std::optional<GameData> save = FileDataHandler<GameData>(dir.Path(), "data.json", codeWord).Load();
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->levelNumber, std::to_string(1 + won));
    EXPECT_EQ(save->numberOfCoins, std::to_string(coins["start"].get<int>() + paid - spent));
    EXPECT_EQ(save->amountUpgradeLevelNumber, std::to_string(bought["Amount upgrade"]));
    EXPECT_EQ(save->speedUpgradeLevelNumber, std::to_string(bought["Speed upgrade"]));
    EXPECT_EQ(save->pushUpgradeLevelNumber, std::to_string(bought["Push upgrade"]));

    // One Start per race, then its Complete (won) or Fail, named by the level it started at.
    const std::vector<json> events = ReadLines(dir / "analytics.jsonl");
    std::vector<std::pair<std::string, std::string>> got;
    for (const json& e : events) got.emplace_back(e["status"], e["progression"]);
    std::vector<std::pair<std::string, std::string>> want;
    for (const json& race : races) {
        const std::string name = "Level_" + std::to_string(race["levelNumber"].get<int>());
        want.emplace_back("Start", name);
        want.emplace_back(race["outcome"] == "won" ? "Complete" : "Fail", name);
    }
    EXPECT_EQ(got, want);

    const json reminders = ReadJson(dir / "notifications.json");
    ASSERT_TRUE(reminders.is_array());
    EXPECT_EQ(reminders.size(), 11u);
    for (const json& r : reminders)
        for (const char* key : {"title", "text", "due", "smallIcon", "largeIcon", "customData"})
            EXPECT_TRUE(r.contains(key)) << key;
}

}   // namespace
}   // namespace br
