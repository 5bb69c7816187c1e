/*
 * Exercises AtomicFile on real files: replacing whole contents, appending, and sweeping up the
 * temporary files of interrupted writes. The cases follow one path: set up a temporary folder,
 * call a static AtomicFile method, then read back the bytes on disk and check that no temporary
 * file remains. Failures are judged through FileResult, whose error holds an errno value and whose
 * message must name the path. The link cases are table-driven and share one test body. The
 * counters and the signal and file-size settings reach beyond a single file, so tests compare
 * differences or restore what they changed.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees files another one
    // wrote.
    test::TempDir dir;
};

// The second text is far shorter than the first: writing 5 bytes over 5000 without truncating
// would leave 4995 old ones behind. The mode is narrowed between the two calls because a
// replacement is a new file and would otherwise come with a mode of its own.
TEST_F(AtomicFileTest, ReplacesTheWholeFileKeepsItsModeAndLeavesNoTemporaryFile) {
    const fs::path file = dir / "data.json";
    ASSERT_TRUE(AtomicFile::Replace(file, std::string(5000, 'a')));
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(AtomicFile::Replace(file, "short"));
    EXPECT_EQ(test::ReadBytes(file), "short");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(test::TemporaryFiles(dir.Path()).empty());
}

TEST_F(AtomicFileTest, MakesMissingFoldersAndSyncsTheFileAndItsFolder) {
    const AtomicFile::Stats before = AtomicFile::GetStats();
    const fs::path file = dir / "a/b/report.json";
    ASSERT_TRUE(AtomicFile::Replace(file, "{}"));
    EXPECT_EQ(test::ReadBytes(file), "{}");
    const AtomicFile::Stats after = AtomicFile::GetStats();
    // The counters are static and keep earlier tests' work, so only the growth counts. Two syncs
    // are the least that will do: one for the bytes, one for the folder entry that makes the new
    // name last.
    EXPECT_GE(after.replaces - before.replaces, 1u);
    EXPECT_GE(after.fsyncs - before.fsyncs, 2u);
}

struct LinkCase {
    const char* name;
    // Links are made in this order, so one may point at a name that does not exist yet: in
    // ChainOfTwo, data.json names middle before middle is there.
    std::vector<std::pair<const char*, const char*>> links;   // link -> what it names
    const char* written;                                      // the file that must get the bytes
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileLinks : public AtomicFileTest, public ::testing::WithParamInterface<LinkCase> {};

// Renaming a temporary file onto data.json would replace the link itself, so the writer has to
// follow links to the final name first. ToAFileNotYetThere covers a link that dangles until the
// write creates real/fresh.
TEST_P(AtomicFileLinks, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    const LinkCase& c = GetParam();
    fs::create_directories(dir / "real");
    test::WriteBytes(dir / "real/save", "old");
    for (const auto& [link, to] : c.links) {
        // The temporary folder's path is unknown when the cases are built, so "ABS:" marks a
        // target to complete here: "ABS:real/save" loses its first 4 characters and becomes the
        // full path of real/save. Other targets stay relative and resolve from the folder holding
        // the link.
        const std::string target = std::string(to).rfind("ABS:", 0) == 0 ? (dir / (to + 4)).string() : std::string(to);
        fs::create_symlink(target, dir / link);
    }
    ASSERT_TRUE(AtomicFile::Replace(dir / "data.json", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "data.json"));
    EXPECT_EQ(test::ReadBytes(dir / c.written), "new");
    EXPECT_EQ(test::ReadBytes(dir / "data.json"), "new");
    EXPECT_TRUE(test::TemporaryFiles(dir.Path()).empty());
    // The target's folder is checked as well as the link's, since a temporary file could have been
    // made in either.
    EXPECT_TRUE(test::TemporaryFiles(dir / "real").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Links, AtomicFileLinks,
    ::testing::Values(LinkCase{"Relative", {{"data.json", "real/save"}}, "real/save"},
                      LinkCase{"Absolute", {{"data.json", "ABS:real/save"}}, "real/save"},
                      LinkCase{"ChainOfTwo", {{"data.json", "middle"}, {"middle", "real/save"}}, "real/save"},
                      LinkCase{"ToAFileNotYetThere", {{"data.json", "real/fresh"}}, "real/fresh"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The two links name each other, so following them never reaches a file. The error must come back
// as ELOOP and name the path the caller asked for, not a link met on the way.
TEST_F(AtomicFileTest, ALoopOfLinksFailsWithoutWriting) {
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    const FileResult r = AtomicFile::Replace(dir / "a", "x");
    EXPECT_EQ(r.error, ELOOP);
    EXPECT_NE(r.message.find((dir / "a").string()), std::string::npos) << r.message;
}

TEST_F(AtomicFileTest, AWriteBeyondTheFileSizeLimitFailsWithEfbigAndKeepsTheOldFile) {
    // The default action of SIGXFSZ kills the process: the writer must not let it.
    const sighandler_t old = ::signal(SIGXFSZ, SIG_DFL);
    const fs::path file = dir / "data.json";
    ASSERT_TRUE(AtomicFile::Replace(file, "before"));
    FileResult r;
    {
        // The old 6-byte file is written before the limit starts, and the 1000-byte text crosses
        // it at 100. The block ends the limit before the checks run, which is why r is declared
        // outside it.
        test::FileSizeLimit limit(100);
        r = AtomicFile::Replace(file, std::string(1000, 'x'));
    }
    ::signal(SIGXFSZ, old);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_NE(r.message.find("cannot write"), std::string::npos) << r.message;
    EXPECT_EQ(test::ReadBytes(file), "before");
    EXPECT_TRUE(test::TemporaryFiles(dir.Path()).empty());
}

TEST_F(AtomicFileTest, AFolderThatMustExistIsNotMade) {
    // A report or screenshot aimed at a folder that is not there is a mistake to tell.
    const FileResult r = AtomicFile::Replace(dir / "no/such/report.json", "{}", AtomicFile::Folders::MustExist);
    EXPECT_EQ(r.error, ENOENT);
    // Checks the topmost missing folder, so a partly made path would be noticed too.
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(AtomicFileTest, FailuresNameThePathAndTheReason) {
    // A plain file stands where a folder is needed, so neither the folder below it nor the file
    // can be made. Unlike a permission failure, this also happens when the tests run as root.
    test::WriteBytes(dir / "blocker", "");
    const FileResult r = AtomicFile::Replace(dir / "blocker/sub/data.json", "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, ENOTDIR);
    EXPECT_NE(r.message.find((dir / "blocker/sub/data.json").string()), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("Not a directory"), std::string::npos) << r.message;
    EXPECT_FALSE(AtomicFile::Append(dir / "blocker/log.jsonl", "x"));
}

TEST_F(AtomicFileTest, WritersOnOneFileAtOnceEachUseTheirOwnTemporaryFile) {
    // Two games (or threads) on one file once shared one temporary name and lost saves.
    const fs::path file = dir / "data.json";
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector is read only after the joins, so no
    // lock is needed.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Length and letter both depend on the thread: thread 0 writes 2000 times 'a', thread
            // 3 writes 2003 times 'd'. Any blend of two writers therefore shows as a second
            // letter.
            const std::string bytes(2000 + t, static_cast<char>('a' + t));
            for (int i = 0; i < 50; ++i)
                if (!AtomicFile::Replace(file, bytes)) ++failures[static_cast<std::size_t>(t)];
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    const std::string final = test::ReadBytes(file);
    // Must stop the test on failure, because final[0] below needs a non-empty string.
    ASSERT_GE(final.size(), 2000u);
    EXPECT_EQ(final, std::string(final.size(), final[0]));   // one writer's whole bytes, never a mix
    EXPECT_TRUE(test::TemporaryFiles(dir.Path()).empty());
}

// The first call has to make both the logs folder and the file; the second must find the first
// line still there.
TEST_F(AtomicFileTest, AppendAddsToTheEndAndMakesTheFile) {
    const fs::path file = dir / "logs/analytics.jsonl";
    ASSERT_TRUE(AtomicFile::Append(file, "one\n"));
    ASSERT_TRUE(AtomicFile::Append(file, "two\n"));
    EXPECT_EQ(test::ReadBytes(file), "one\ntwo\n");
}

TEST_F(AtomicFileTest, RemoveLeftoversTakesOnlyTemporaryFiles) {
    struct Entry {
        const char* name;
        bool leftover;
    };
    // Two name forms count as leftovers: anything followed by ".tmp-" and exactly six characters,
    // and names ending in ".json.tmp". The near misses mark the edges: "toolong7" has eight
    // characters, ".tmp-abcdef" has nothing before the suffix, and "notes.tmp" lacks ".json".
    const Entry entries[] = {
        {"data.json.tmp-a1B2c3", true},
        {"notifications.json.tmp-ZZZZZZ", true},
        {"data.json.tmp", true},
        {"notifications.json.tmp", true},
        {".brickrise-probe.tmp-000000", true},
        {"data.json", false},
        {"data.json.unreadable", false},
        {"analytics.jsonl", false},
        {"notes.tmp", false},
        {"data.json.tmp-toolong7", false},
        {".tmp-abcdef", false},
    };
    for (const Entry& e : entries) test::WriteBytes(dir / e.name, "x");
    fs::create_directory(dir / "folder.json.tmp");   // not a file: left alone
    // The count is the five entries marked true; the folder matches by name but is not counted.
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.Path()), 5);
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir / e.name), !e.leftover) << e.name;
    EXPECT_TRUE(fs::is_directory(dir / "folder.json.tmp"));
}

}   // namespace
}   // namespace br
