/*
 * Checks the desktop analytics service through the file it leaves: a test sends progression events
 * on a clock it sets, then reads analytics.jsonl back as raw bytes and takes it apart line by
 * line. The folder and the clock belong to the fixture, so a second service made in the same test
 * finds the first one's file, like a second run of the game.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/services/ServiceFiles.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
using std::chrono::system_clock;

// getline drops the newlines and gives no empty entry after a final one, so "a\n" and "a" both
// count as one line. A test that cares about the ending newline has to look at the raw text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class DesktopAnalyticsTest : public ::testing::Test {
protected:
    // The lambda reads now at each call, so moving now also moves the time for a service already
    // made.
    DesktopAnalytics Make() {
        return DesktopAnalytics([this] { return now; }, dir.Path());
    }
    std::string Text() const { return test::ReadBytes(dir / "analytics.jsonl"); }

    test::TempDir dir;
    system_clock::time_point now = *servicefiles::ParseUtc("2026-12-23T08:30:00.125Z");
};

TEST_F(DesktopAnalyticsTest, OneObjectALineAppendedAcrossRuns) {
    {
        DesktopAnalytics a = Make();
        a.Init();
        a.ProgressionEvent(ProgressionStatus::Start, "Level_7");
        now += std::chrono::seconds(42);
        a.ProgressionEvent(ProgressionStatus::Complete, "Level_7");
    }
    DesktopAnalytics a = Make();
    a.Init();
    a.ProgressionEvent(ProgressionStatus::Fail, "Level_8");

    const std::string text = Text();
    // Compared as text, since parsing would hide the order of the keys and the spacing.
    EXPECT_EQ(Lines(text)[0], R"({"time":"2026-12-23T08:30:00.125Z","status":"Start","progression":"Level_7"})");
    ASSERT_EQ(Lines(text).size(), 3u);
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Start", "Level_7"}, {"Complete", "Level_7"}, {"Fail", "Level_8"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto json = nlohmann::json::parse(Lines(text)[i]);
        EXPECT_EQ(json["status"], expected[i].first);
        EXPECT_EQ(json["progression"], expected[i].second);
    }
    EXPECT_EQ(nlohmann::json::parse(Lines(text)[1])["time"], "2026-12-23T08:30:42.125Z");
}

TEST_F(DesktopAnalyticsTest, ALineCutShortByACrashIsNotGluedToTheNextOne) {
    // The second record stops inside a string, with no newline. Two more events must then give
    // four lines: the good one, the stump left as it was, and the two new ones.
    test::WriteBytes(dir / "analytics.jsonl",
                     "{\"time\":\"2026-12-23T08:00:00.000Z\",\"status\":\"Start\"}\n{\"time\":\"20");
    DesktopAnalytics a = Make();
    a.Init();
    a.ProgressionEvent(ProgressionStatus::Start, "Level_1");
    a.ProgressionEvent(ProgressionStatus::Fail, "Level_1");
    const auto lines = Lines(Text());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "{\"time\":\"20");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["status"], "Start");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["status"], "Fail");
}

TEST_F(DesktopAnalyticsTest, AFailedWriteIsLoggedNotThrown) {
    // A directory where the file should be: the append cannot open it.
    std::filesystem::create_directory(dir / "analytics.jsonl");
    DesktopAnalytics a = Make();
    a.Init();
    // Begun after Init, so the one error counted below is the event's own.
    LogCapture log;
    a.ProgressionEvent(ProgressionStatus::Start, "Level_1");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("analytics.jsonl"), std::string::npos);
}

}   // namespace
}   // namespace br
