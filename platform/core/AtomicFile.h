#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/core/FileResult.h"

namespace br {

// Writes files so that a crash or a kill at any moment leaves the old content or the new one,
// never a mix. The calls are safe from any thread and allocate nothing on success.
class AtomicFile {
public:
    // Temporary files are named "<target name>.tmp-XXXXXX" beside the file they replace.
    static constexpr std::string_view kTemporaryMark = ".tmp-";

    enum class Folders { Make, MustExist };

    // Replaces `target` with `bytes`: a temporary file with a unique name in the target's
    // folder is written, synced and renamed over it, then the folder is synced. A symlinked
    // target stays a link: the file it points to is replaced. Missing folders are made, or
    // are a failure (ENOENT) with MustExist. A write beyond the file-size limit fails with
    // EFBIG instead of killing the process. On failure the old file is left as it was and no
    // temporary file remains.
    static FileResult Replace(const std::filesystem::path& target, std::string_view bytes,
                              Folders folders = Folders::Make);

    // Appends `bytes` with one write on a file opened for appending (made when missing), so
    // appends from one process never interleave. Not synced: for logs whose tail may be lost.
    static FileResult Append(const std::filesystem::path& target, std::string_view bytes);

    // Removes the temporary files a killed run left in `dir`: Replace's names, and the plain
    // "<name>.json.tmp" that older versions used. Only safe while no other process writes
    // there (hold the folder's lock). Returns how many were removed.
    static int RemoveLeftovers(const std::filesystem::path& dir);

    struct Stats {
        std::uint64_t replaces = 0;   // successful replacements
        std::uint64_t fsyncs = 0;     // fsync calls on files and folders
    };
    static Stats GetStats();
};

}   // namespace br
