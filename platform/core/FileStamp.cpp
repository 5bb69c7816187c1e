/*
 * Reads a file's identity, size and modification time with one stat call.
 */
#include "platform/core/FileStamp.h"

#include <sys/stat.h>

namespace br {

FileStamp FileStamp::Of(const std::filesystem::path& path) {
    struct stat st {};
    // Any failure, not just a missing file, gives the default stamp, so two such stamps compare
    // equal.
    if (::stat(path.c_str(), &st) != 0) return {};
    FileStamp s;
    s.exists = true;
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.modifiedNanos = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

}   // namespace br
