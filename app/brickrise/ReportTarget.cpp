#include "app/brickrise/ReportTarget.h"

#include <system_error>
#include <unistd.h>

#include "game/persistence/DataPersistenceManager.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/services/DesktopNotifications.h"

namespace br {
namespace fs = std::filesystem;
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Symbolic links and "..", resolved as far as the path exists.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::absolute(p, ec).lexically_normal() : r;
}

}   // namespace

bool ReportTarget::IsGameFileName(const std::string& name) {
    for (const char* kept :
         {DataPersistenceManager::fileName, DesktopNotifications::kFileName, DesktopAnalytics::kFileName})
        // The file itself, its temporary and the copies kept aside ("data.json.unreadable...").
        if (StartsWith(name, kept)) return true;
    return EndsWith(name, ".lock");
}

std::string ReportTarget::Problem(const fs::path& file, const fs::path& dataDir,
                                  const std::optional<fs::path>& screenshot) {
    if (file.empty() || !file.has_filename()) return "names a folder, not a file";
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) return "is a folder, not a file";
    // The report replaces its file by renaming a new one over it: a device or a pipe would be
    // replaced, not written to.
    if (fs::exists(status) && !fs::is_regular_file(status)) return "is not a regular file";

    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " cannot be written to";

    const fs::path target = Resolved(file);
    if (target.parent_path() == Resolved(dataDir) && IsGameFileName(target.filename().string()))
        return "is a file the game keeps in its data directory (" + target.string() + "); choose another name";
    // A hard link to the save has another name but is the same file.
    for (const char* kept :
         {DataPersistenceManager::fileName, DesktopNotifications::kFileName, DesktopAnalytics::kFileName})
        if (fs::exists(status) && fs::equivalent(file, dataDir / kept, ec))
            return "is the same file as " + (dataDir / kept).string() + ", which the game keeps; choose another name";
    if (screenshot && Resolved(*screenshot) == target) return "is also the --screenshot file";
    return {};
}

}   // namespace br
