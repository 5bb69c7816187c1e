/*
 * Builds a small data folder and a reports folder on disk, then asks ReportTarget::Problem about
 * one path at a time. An empty answer means a report may be written there; otherwise the text
 * gives the reason, and the tests look for a telling part of it rather than the whole sentence.
 * Each group of cases covers one kind of refusal, with accepted paths beside some of them so that
 * a check that refuses too much fails as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/brickrise/ReportTarget.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
namespace fs = std::filesystem;

// A data directory with the files a run leaves there, and a folder beside it for reports.
class ReportTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(reports);
        // The files must really exist, because a hard link can only be made to an existing file
        // and the link tests point at data.json.
        for (const char* f : {"data.json", "notifications.json", "analytics.jsonl"}) test::WriteBytes(data / f, "{}");
    }
    std::string Problem(const fs::path& file) { return ReportTarget::Problem(file, data); }

    // Declared before data and reports, whose initialisers use it; members are initialised in this
    // order.
    test::TempDir dir;
    fs::path data = dir / "data";
    fs::path reports = dir / "reports";
};

TEST_F(ReportTargetTest, AReportMayGoToAnyNewOrPlainFileOutsideTheGamesOwn) {
    test::WriteBytes(reports / "old.json", "{}");
    for (const fs::path& ok : {reports / "new.json", reports / "old.json", data / "report.json"})
        EXPECT_EQ(Problem(ok), "") << ok;
    // Relative to the working directory, which exists.
    EXPECT_EQ(Problem("report.json"), "");
}

TEST_F(ReportTargetTest, RefusesWhatCouldNotBeWrittenAtTheEnd) {
    test::WriteBytes(dir / "plain", "x");
    struct Case {
        const char* name;
        fs::path file;
        const char* says;
    };
    const Case cases[] = {
        {"missing folder", dir / "missing" / "r.json", "does not exist"},
        {"a file as the folder", dir / "plain" / "r.json", "is not a folder"},
        {"a folder", reports, "is a folder"},
        {"a folder with a slash", reports.string() + "/", "names a folder"},
        {"a device", "/dev/null", "is not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string problem = Problem(c.file);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": '" << problem << "'";
    }
}

TEST_F(ReportTargetTest, RefusesAFolderItCannotWriteTo) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder anyway";
    // Read and search stay allowed and only writing is taken away, so the refusal comes from the
    // missing write permission and not from a folder that cannot be looked into.
    fs::permissions(reports, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string problem = Problem(reports / "r.json");
    // Restored before the check, so the folder is writable again whatever the outcome.
    fs::permissions(reports, fs::perms::owner_all);
    EXPECT_NE(problem.find("cannot be written to"), std::string::npos) << problem;
}

TEST_F(ReportTargetTest, NeverReplacesAFileTheGameKeeps) {
    fs::create_directory_symlink(data, dir / "link-to-data");
    fs::create_hard_link(data / "data.json", reports / "hard.json");
    fs::create_symlink(data / "data.json", reports / "soft.json");
    struct Case {
        const char* name;
        fs::path file;
    };
    // The temporary, the kept saves and the lock are not on disk here, so they have to be
    // recognised by name. The two links in reports have harmless names, so they have to be
    // recognised by the file they lead to.
    const Case cases[] = {
        {"the save", data / "data.json"},
        {"the save's temporary", data / "data.json.tmp"},
        {"a kept unreadable save", data / "data.json.unreadable"},
        {"a numbered kept save", data / "data.json.unreadable.2"},
        {"the reminders", data / "notifications.json"},
        {"the analytics", data / "analytics.jsonl"},
        {"a lock", data / "data.lock"},
        {"through .. ", reports / ".." / "data" / "data.json"},
        {"through a linked folder", dir / "link-to-data" / "data.json"},
        {"a hard link to the save", reports / "hard.json"},
        {"a symbolic link to the save", reports / "soft.json"},
    };
    for (const Case& c : cases) {
        const std::string problem = Problem(c.file);
        EXPECT_FALSE(problem.empty()) << c.name;
        EXPECT_NE(problem.find("the game keeps"), std::string::npos) << c.name << ": '" << problem << "'";
    }
    // The same names elsewhere are only names.
    EXPECT_EQ(Problem(reports / "data.json"), "");
    EXPECT_EQ(Problem(reports / "x.lock"), "");
}

TEST_F(ReportTargetTest, IsNotTheScreenshot) {
    // The third path is the screenshot's. The same path for both is refused with a message that
    // names the option, while r.json beside r.png passes.
    EXPECT_NE(ReportTarget::Problem(reports / "r.png", data, reports / "r.png").find("--screenshot"),
              std::string::npos);
    EXPECT_EQ(ReportTarget::Problem(reports / "r.json", data, reports / "r.png"), "");
}

}   // namespace
}   // namespace br
