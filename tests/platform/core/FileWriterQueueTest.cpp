/*
 * Checks the queue that takes file writes off the calling thread. A caller opens a slot for a
 * path, submits bytes to it, and may later take the result of a write. In Inline mode the write
 * happens within Submit; in Threaded mode it happens in the background after a settle time, and
 * Flush or destruction forces it out. Tests therefore flush or destroy the queue before reading a
 * threaded file back. Replace slots keep only the newest waiting bytes, while Append slots must
 * keep them all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/FileWriterQueue.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Mode = FileWriterQueue::Mode;
using Kind = FileWriterQueue::Kind;

class FileWriterQueueTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(FileWriterQueueTest, InlineWritesBeforeSubmitReturnsAndGivesTheResult) {
    FileWriterQueue q(Mode::Inline);
    const auto slot = q.Open(dir / "data.json", Kind::Replace);
    std::string bytes = "one";
    EXPECT_TRUE(q.Submit(slot, bytes));
    // Submit takes the contents and hands back an empty string, so the variable can be filled
    // again at once.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(test::ReadBytes(dir / "data.json"), "one");

    test::WriteBytes(dir / "blocker", "");
    const auto bad = q.Open(dir / "blocker/data.json", Kind::Replace);
    bytes = "two";
    const FileResult r = q.Submit(bad, bytes);
    EXPECT_FALSE(r);
    FileResult taken;
    // The failure Submit returned is also kept for TakeResult, so a caller can collect results the
    // same way in both modes. Taking it clears it, which is why the second call gives false.
    EXPECT_TRUE(q.TakeResult(bad, taken));
    EXPECT_EQ(taken.error, r.error);
    EXPECT_FALSE(q.TakeResult(bad, taken));   // once
}

// Twelve rounds on two files make 24 requests. The 10 second settle holds the thread back while
// they arrive, so the flush finds one newest text for each file and the write count is 2. The
// slots alternate to show that one file's requests do not displace the other's.
TEST_F(FileWriterQueueTest, RequestsForOneFileCoalesceAndTheLatestWins) {
    FileWriterQueue q(Mode::Threaded, 10s);   // the settle outlasts the test unless a flush cuts it
    const auto save = q.Open(dir / "data.json", Kind::Replace);
    const auto notes = q.Open(dir / "notifications.json", Kind::Replace);
    for (int i = 1; i <= 12; ++i) {
        std::string bytes = "save " + std::to_string(i);
        q.Submit(save, bytes);
        bytes = "notes " + std::to_string(i);
        q.Submit(notes, bytes);
    }
    q.Flush();
    EXPECT_EQ(test::ReadBytes(dir / "data.json"), "save 12");
    EXPECT_EQ(test::ReadBytes(dir / "notifications.json"), "notes 12");
    const FileWriterQueue::Stats stats = q.GetStats();
    EXPECT_EQ(stats.requests, 24u);
    EXPECT_EQ(stats.writes, 2u);
}

// With no settle, the thread may write at any point between submissions. Lines that pile up must
// be joined rather than replaced, and the numbering exposes a lost, repeated or swapped one.
TEST_F(FileWriterQueueTest, AppendsKeepEveryByteInOrder) {
    FileWriterQueue q(Mode::Threaded, 0ms);
    const auto log = q.Open(dir / "analytics.jsonl", Kind::Append);
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        std::string line = std::to_string(i) + "\n";
        expected += line;
        q.Submit(log, line);
    }
    q.Flush();
    EXPECT_EQ(test::ReadBytes(dir / "analytics.jsonl"), expected);
}

TEST_F(FileWriterQueueTest, TheGameThreadGetsARoomyBufferBackSoItsNextRequestNeedNotAllocate) {
    FileWriterQueue q(Mode::Threaded, 0ms);
    // The third argument asks for buffers of this size up front, so the string handed back already
    // has room even on the first rounds.
    const auto slot = q.Open(dir / "data.json", Kind::Replace, 4096);
    std::string bytes;
    bytes.reserve(4096);
    for (int i = 0; i < 20; ++i) {
        bytes.assign(3000, static_cast<char>('a' + i % 26));
        q.Submit(slot, bytes);
        EXPECT_TRUE(bytes.empty());
        EXPECT_GE(bytes.capacity(), 4096u) << i;
        // Flushing after rounds 0, 5, 10 and 15 mixes submissions to an idle slot with ones that
        // may meet a waiting or running write; the returned buffer must be roomy in both
        // situations.
        if (i % 5 == 0) q.Flush();
    }
    q.Flush();
    EXPECT_EQ(test::ReadBytes(dir / "data.json"), std::string(3000, static_cast<char>('a' + 19)));
}

TEST_F(FileWriterQueueTest, DestroyingTheQueueWritesWhatIsStillWaiting) {
    {
        // The settle is far longer than the test and nothing flushes, so only the destructor can
        // have written the file in time.
        FileWriterQueue q(Mode::Threaded, 10s);
        const auto slot = q.Open(dir / "data.json", Kind::Replace);
        std::string bytes = "last words";
        q.Submit(slot, bytes);
    }
    EXPECT_EQ(test::ReadBytes(dir / "data.json"), "last words");
}

TEST_F(FileWriterQueueTest, AFailedBackgroundWriteIsReportedOnceItIsDone) {
    test::WriteBytes(dir / "blocker", "");
    // Declared before the queue's block, so it still captures what the queue logs while being
    // destroyed.
    LogCapture log;
    {
        FileWriterQueue q(Mode::Threaded, 0ms);
        const auto bad = q.Open(dir / "blocker/data.json", Kind::Replace);
        std::string bytes = "x";
        EXPECT_TRUE(q.Submit(bad, bytes));   // queued: the failure comes later
        q.Flush();
        FileResult r;
        ASSERT_TRUE(q.TakeResult(bad, r));
        EXPECT_FALSE(r);
        EXPECT_NE(r.message.find("blocker"), std::string::npos) << r.message;

        // One nobody takes is said when the queue goes.
        bytes = "y";
        q.Submit(bad, bytes);
        q.Flush();
        EXPECT_TRUE(log.Errors().empty());
    }
    // Two writes failed, but the first result was taken, so only the second is logged. Its line
    // names the full path because no caller is left to say which file was lost.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find((dir / "blocker/data.json").string()), std::string::npos) << log.Errors()[0];
}

TEST_F(FileWriterQueueTest, ManyRequestsWhileTheThreadWritesEndWithTheLastOne) {
    FileWriterQueue q(Mode::Threaded, 0ms);
    const auto a = q.Open(dir / "a", Kind::Replace);
    const auto b = q.Open(dir / "b", Kind::Replace);
    std::string bytes;
    for (int i = 0; i < 2000; ++i) {
        bytes = std::to_string(i);
        // Odd numbers go to a and even ones to b, so the last texts are 1999 and 1998. An older
        // write finishing after a newer one would leave a smaller number.
        q.Submit(i % 2 ? a : b, bytes);
        if (i % 500 == 0) q.Flush();
    }
    q.Flush();
    EXPECT_EQ(test::ReadBytes(dir / "a"), "1999");
    EXPECT_EQ(test::ReadBytes(dir / "b"), "1998");
    const FileWriterQueue::Stats stats = q.GetStats();
    EXPECT_EQ(stats.requests, 2000u);
    // How many requests merge depends on timing, so only the upper bound can be checked.
    EXPECT_LE(stats.writes, stats.requests);
}

TEST_F(FileWriterQueueTest, TheSharedQueueIsInlineUntilOneIsInstalled) {
    EXPECT_EQ(FileWriterQueue::Shared().GetMode(), Mode::Inline);
    {
        FileWriterQueue threaded(Mode::Threaded);
        // The shared pointer does not own the queue. Without the uninstall on destruction, Shared
        // would return a dangling reference after this block.
        FileWriterQueue::SetShared(&threaded);
        EXPECT_EQ(&FileWriterQueue::Shared(), &threaded);
    }
    // A destroyed queue uninstalls itself.
    EXPECT_EQ(FileWriterQueue::Shared().GetMode(), Mode::Inline);
}

}   // namespace
}   // namespace br
