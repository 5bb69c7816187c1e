#pragma once
#include <cstdint>
#include <filesystem>

namespace br {

// What tells a file's versions apart without reading it: its file number, size and time of
// change. A file replaced by renaming a new one over it gets a new number, even when the
// size and the clock's tick are the same.
struct FileStamp {
    bool exists = false;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanos = 0;

    static FileStamp Of(const std::filesystem::path& path);
    bool operator==(const FileStamp&) const = default;
};

}   // namespace br
