#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/FileStamp.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileStampTest, UnchangedFileKeepsItsStamp) {
    test::TempDir dir;
    Write(dir / "data.json", "{\"level\":3}");
    const FileStamp first = FileStamp::Of(dir / "data.json");
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 11);
    EXPECT_EQ(FileStamp::Of(dir / "data.json"), first);
}

// A save writes a new file and renames it over the old one; the same bytes written within
// the clock's tick are still a new save, told by the file number.
TEST(FileStampTest, ReplacingWithTheSameBytesIsAChange) {
    test::TempDir dir;
    const std::string same = "{\"coins\":150}";
    Write(dir / "data.json", same);
    const FileStamp before = FileStamp::Of(dir / "data.json");
    Write(dir / "data.json.tmp", same);
    ASSERT_EQ(std::rename((dir / "data.json.tmp").c_str(), (dir / "data.json").c_str()), 0);
    const FileStamp after = FileStamp::Of(dir / "data.json");
    EXPECT_EQ(after.size, before.size);
    EXPECT_NE(after, before);
}

TEST(FileStampTest, MissingAndRemovedFiles) {
    test::TempDir dir;
    const FileStamp missing = FileStamp::Of(dir / "data.json");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing, FileStamp{});
    Write(dir / "data.json", "{}");
    const FileStamp present = FileStamp::Of(dir / "data.json");
    EXPECT_NE(present, missing);
    std::filesystem::remove(dir / "data.json");
    EXPECT_EQ(FileStamp::Of(dir / "data.json"), missing);
}

}   // namespace
}   // namespace br
