/*
 * Checks how DataDirectory claims a folder: Open makes it if missing, proves it can be written,
 * takes an exclusive hold and clears temporary files left by an earlier run. Refusals come back as
 * false plus a sentence in the error string. The hold lasts as long as the object that opened it,
 * so tests release it by assigning an empty object. Two tests fork, and the child reports its
 * outcome through its exit status, since test failures recorded there would not reach the parent.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/DataDirectory.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
namespace fs = std::filesystem;

class DataDirectoryTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(DataDirectoryTest, OpensAMissingFolderByMakingIt) {
    DataDirectory data;
    std::string error;
    ASSERT_TRUE(data.Open(dir / "a/b", error)) << error;
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));
    EXPECT_TRUE(data.IsOpen());
    EXPECT_TRUE(test::TemporaryFiles(dir / "a/b").empty());   // the write probe is gone
}

// The cases cover both refusals: a path that exists but is no folder, and a path where none can be
// made. The error must stay on one line and contain the full path.
TEST_F(DataDirectoryTest, AnUnusableFolderIsRefusedWithOneSentenceNamingIt) {
    test::WriteBytes(dir / "a-file", "x");
    struct Case {
        fs::path path;
        const char* says;
    };
    const Case cases[] = {
        {dir / "a-file", "is not a directory"},
        {"/dev/null", "is not a directory"},
        {dir / "a-file/below", "cannot create the data directory"},
        {"/proc/brickrise-cannot-be-here", "cannot create the data directory"},
    };
    for (const Case& c : cases) {
        // A fresh object and string for each case, so that no state or text from an earlier
        // refusal can satisfy the checks.
        DataDirectory data;
        std::string error;
        EXPECT_FALSE(data.Open(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Both holders live in one process, so a lock that belongs to the process as a whole would not
// refuse the second. The refused object must also remain usable, as the same one opens
// successfully later.
TEST_F(DataDirectoryTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    DataDirectory first;
    std::string error;
    ASSERT_TRUE(first.Open(dir.Path(), error)) << error;
    DataDirectory second;
    EXPECT_FALSE(second.Open(dir.Path(), error));
    EXPECT_NE(error.find("another game is running on the data directory " + dir.Path().string()), std::string::npos)
        << error;
    // Assigning an empty object drops the hold without ending the variable's scope.
    first = DataDirectory();
    EXPECT_TRUE(second.Open(dir.Path(), error)) << error;
}

TEST_F(DataDirectoryTest, AnotherProcessIsRefusedToo) {
    DataDirectory held;
    std::string error;
    ASSERT_TRUE(held.Open(dir.Path(), error)) << error;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child starts with a copy of held, yet a new object must still be refused. Leaving
        // through _exit skips destructors, so the child does not run the cleanup of the parent's
        // temporary folder; 3 stands for the expected refusal.
        DataDirectory mine;
        std::string e;
        ::_exit(mine.Open(dir.Path(), e) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

// Only the two temporary names may go; the finished save beside them must keep its bytes.
TEST_F(DataDirectoryTest, OpeningRemovesTheTemporaryFilesOfAKilledRun) {
    test::WriteBytes(dir / "data.json", "save");
    test::WriteBytes(dir / "data.json.tmp-Ab12Cd", "half a save");
    test::WriteBytes(dir / "notifications.json.tmp-000000", "half");
    DataDirectory data;
    std::string error;
    ASSERT_TRUE(data.Open(dir.Path(), error)) << error;
    EXPECT_EQ(data.LeftoversRemoved(), 2);
    EXPECT_TRUE(test::TemporaryFiles(dir.Path()).empty());
    EXPECT_EQ(test::ReadBytes(dir / "data.json"), "save");
}

TEST_F(DataDirectoryTest, AFolderThePlayerCannotWriteIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user in a child process";
    // Owned by root and closed to others: "nobody" may look in but not write.
    ::chmod(dir.Path().c_str(), 0755);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid gives up root the process may no longer
        // change it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
        DataDirectory data;
        std::string e;
        const bool opened = data.Open(dir.Path(), e);
        ::_exit(opened ? 0 : e.find("cannot write in the data directory") != std::string::npos ? 3 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The status tells the outcomes apart: 0 means the folder opened, 3 the expected refusal, 4
    // that switching user failed, and 5 a refusal for some other reason.
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

}   // namespace
}   // namespace br
