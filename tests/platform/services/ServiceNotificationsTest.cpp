/*
 * Checks that desktop reminders survive from run to run in notifications.json, and how they are
 * timed, replaced and dropped. A test makes a service on the fixture's clock and folder, calls
 * Init to load what an earlier service left, changes the list, and compares the file with what
 * Scheduled reports. Moving now between two services plays the time that passes between runs. The
 * last test covers the UTC text format that the due times are written in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FileWriterQueue.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ServiceFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
using namespace std::chrono_literals;
using std::chrono::system_clock;

// Dereferences the result unchecked, so pass only text that ParseUtc accepts.
system_clock::time_point At(const char* utc) { return *servicefiles::ParseUtc(utc); }

LocalNotification Reminder(const char* title, std::chrono::seconds delay) {
    return {title, std::string("text of ") + title, delay, "icon_0", "icon_1", ""};
}

// A desktop notifications service on a clock the test sets, writing into its own folder.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    DesktopNotifications Make() {
        return DesktopNotifications([this] { return now; }, dir.Path());
    }
    // parse throws on text that is not JSON, so a broken file fails the test that reads it.
    nlohmann::json File() const { return nlohmann::json::parse(test::ReadBytes(dir / "notifications.json")); }

    test::TempDir dir;
    system_clock::time_point now = At("2026-12-23T08:30:00Z");
};

TEST_F(DesktopNotificationsTest, FileIsAnArrayOfRemindersWithUtcDueTimes) {
    DesktopNotifications n = Make();
    n.Init();
    n.CancelAll();
    // Due 2 h 30 min after 08:30, so at 11:00. The reminder after it is due in 720 hours, which
    // crosses the year's end: 23 December plus 30 days is 22 January.
    n.Send({"Game time 😍🎮", "Come and be the first in the race 🏃", 2h + 30min, "icon_0", "icon_1", ""});
    n.Send(Reminder("b", 24h * 30));

    const nlohmann::json json = File();
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 2u);
    const nlohmann::json first = {{"title", "Game time 😍🎮"},       {"text", "Come and be the first in the race 🏃"},
                                  {"due", "2026-12-23T11:00:00Z"}, {"smallIcon", "icon_0"},
                                  {"largeIcon", "icon_1"},         {"customData", ""}};
    // Comparing parsed objects ignores the order of the keys; the search in the raw text below is
    // what pins it.
    EXPECT_EQ(json[0], first);
    EXPECT_EQ(json[1]["due"], "2027-01-22T08:30:00Z");
    // Keys in this order, emoji kept as they are.
    EXPECT_NE(test::ReadBytes(dir / "notifications.json").find("\"title\": \"Game time 😍🎮\",\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "notifications.json.tmp"));
}

TEST_F(DesktopNotificationsTest, CancelAllEmptiesTheFileAndANewStartReplacesIt) {
    {
        DesktopNotifications n = Make();
        n.Init();
        n.Send(Reminder("old 1", 1h));
        n.Send(Reminder("old 2", 48h));
        n.CancelAll();
        // With nothing scheduled the file still holds an empty array; it is not removed.
        EXPECT_EQ(File(), nlohmann::json::array());
        n.Send(Reminder("old 3", 48h));
    }
    // The next run, half an hour later: the pending one is still scheduled until cancelled.
    now += 30min;
    DesktopNotifications n = Make();
    // Init brings back "old 3" from the file: it is due 48 hours after 08:30 and only half an hour
    // has gone by.
    n.Init();
    ASSERT_EQ(n.Scheduled().size(), 1u);
    EXPECT_EQ(n.Scheduled()[0].title, "old 3");
    n.CancelAll();
    n.Send(Reminder("new", 1h));
    const nlohmann::json json = File();
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["title"], "new");
    // The clock now stands at 09:00, and the delay counts from the moment of sending, so one hour
    // gives 10:00.
    EXPECT_EQ(json[0]["due"], "2026-12-23T10:00:00Z");
}

TEST_F(DesktopNotificationsTest, RescheduleReplacesEveryReminderInOneWrite) {
    const std::vector<LocalNotification> fresh = {Reminder("a", 1h), Reminder("b", 5h), Reminder("c", 24h * 30)};
    // The same changes made one by one, for the file they leave.
    {
        DesktopNotifications n = Make();
        n.Init();
        n.CancelAll();
        for (const LocalNotification& r : fresh) n.Send(r);
    }
    // The clock does not move in this test, so both ways give the same due times and the files can
    // be compared byte for byte.
    const std::string oneByOne = test::ReadBytes(dir / "notifications.json");

    DesktopNotifications n = Make();
    n.Init();
    ASSERT_EQ(n.Scheduled().size(), 3u);   // what the run before left, now replaced
    // One reminder more than the fresh list has; it must be gone after Reschedule.
    n.Send(Reminder("old", 2h));
    FileWriterQueue writer(FileWriterQueue::Mode::Inline);
    // Installed only around Reschedule, so the single request counted is its own and not that of
    // the send above. It is taken out again before writer goes out of scope.
    FileWriterQueue::SetShared(&writer);
    n.Reschedule(fresh);
    FileWriterQueue::SetShared(nullptr);
    EXPECT_EQ(writer.GetStats().requests, 1u);
    EXPECT_EQ(test::ReadBytes(dir / "notifications.json"), oneByOne);
    ASSERT_EQ(n.Scheduled().size(), 3u);
    EXPECT_EQ(n.Scheduled()[2].title, "c");
}

TEST_F(DesktopNotificationsTest, RemindersWhoseTimeHasPassedCountAsShown) {
    {
        DesktopNotifications n = Make();
        n.Init();
        n.Send(Reminder("soon", 1h));
        n.Send(Reminder("later", 5h));
    }
    // At 10:30 "soon", due at 09:30, has passed, while "later", due at 13:30, has not. The due
    // time is kept as loaded and not counted again from the new start.
    now += 2h;
    DesktopNotifications n = Make();
    n.Init();
    ASSERT_EQ(n.Scheduled().size(), 1u);
    EXPECT_EQ(n.Scheduled()[0].title, "later");
    EXPECT_EQ(n.Scheduled()[0].due, At("2026-12-23T13:30:00Z"));
}

TEST_F(DesktopNotificationsTest, AnUnreadableFileIsStartedAfreshWithAWarning) {
    // Three ways to be unreadable: no JSON at all, JSON that is not an array, and an array whose
    // entry has a due time that does not parse.
    for (const char* text : {"not json", "{\"title\": 1}", "[{\"title\": \"x\", \"due\": \"tomorrow\"}]"}) {
        SCOPED_TRACE(text);
        test::WriteBytes(dir / "notifications.json", text);
        LogCapture log;
        DesktopNotifications n = Make();
        n.Init();
        EXPECT_TRUE(n.Scheduled().empty());
        EXPECT_TRUE(log.Contains("notifications.json"));
        n.Send(Reminder("x", 1h));
        // The send has replaced the bad text, or parsing it here would throw.
        EXPECT_EQ(File().size(), 1u);
    }
}

TEST_F(DesktopNotificationsTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
    DesktopNotifications n = Make();
    n.Init();
    n.Send(Reminder("kept", 1h));
    LogCapture log;
    {
        // A single record is already longer than 64 bytes, so this write cannot finish. The scope
        // lifts the limit before the file is read and written again.
        test::FileSizeLimit limit(64);   // the write fails part-way, as on a full disk, even for root
        n.Send(Reminder("lost", 2h));
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("notifications.json"), std::string::npos);
    // Still the whole earlier file with "kept" in it, not a part of the new one.
    EXPECT_EQ(File().size(), 1u);
    EXPECT_EQ(n.Scheduled().size(), 2u);   // still scheduled; the next change writes both
    n.Send(Reminder("third", 3h));
    EXPECT_EQ(File().size(), 3u);
}

TEST(ServiceFiles, UtcTimesRoundTripAndRejectOtherText) {
    const auto t = At("2026-12-23T08:30:00Z") + std::chrono::milliseconds(250);
    // Without the second argument the 250 ms are cut off, not rounded.
    EXPECT_EQ(servicefiles::FormatUtc(t), "2026-12-23T08:30:00Z");
    EXPECT_EQ(servicefiles::FormatUtc(t, true), "2026-12-23T08:30:00.250Z");
    EXPECT_EQ(servicefiles::ParseUtc("2026-12-23T08:30:00.250Z"), t);
    EXPECT_EQ(servicefiles::FormatUtc(At("2028-02-29T23:59:59Z") + 1s), "2028-03-01T00:00:00Z");
    // Refused here: a bare date, a missing Z, a space for the T, 30 February, hour 24, an offset
    // in place of Z, and a fraction of two digits where three are accepted.
    for (const char* bad : {"", "2026-12-23", "2026-12-23T08:30:00", "2026-12-23 08:30:00Z", "2026-02-30T00:00:00Z",
                            "2026-12-23T24:00:00Z", "2026-12-23T08:30:00+01:00", "2026-12-23T08:30:00.25Z"})
        EXPECT_FALSE(servicefiles::ParseUtc(bad)) << bad;
}

}   // namespace
}   // namespace br
