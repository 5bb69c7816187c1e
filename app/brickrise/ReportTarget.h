#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace br {

// Where a race report may go, checked before a run starts so that a long run is never played
// only to lose its report, and a report never replaces a file the game keeps.
class ReportTarget {
public:
    // Empty when `file` can be written when the run ends; else what is wrong with it.
    // `dataDir` is the run's data directory; `screenshot` the run's picture, when it takes one.
    static std::string Problem(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                               const std::optional<std::filesystem::path>& screenshot = std::nullopt);

    // True for the names of what the game writes in its data directory: the save and its
    // temporary and kept copies, the service files, lock files.
    static bool IsGameFileName(const std::string& name);
};

}   // namespace br
