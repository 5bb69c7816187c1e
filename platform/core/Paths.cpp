/*
 * Finds the data and asset folders by trying places in a fixed order and returning the first that
 * fits. An override kept in a file-wide variable comes before the environment, and fallbacks
 * follow. Nothing is cached, so a new override or variable counts from the next call.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace br {
namespace fs = std::filesystem;
namespace {
std::optional<fs::path> gDataDir;
std::optional<fs::path> gAssetDir;

// Returns an empty path when the link can't be read, which makes the upward search in
// AssetDirectory end before its first step.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
}   // namespace

fs::path Paths::DataDirectory() {
    if (gDataDir) return *gDataDir;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "brickrise";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "brickrise";
    return fs::current_path() / "brickrise-data";
}

void Paths::SetDataDirectory(const fs::path& dir) { gDataDir = dir; }
void Paths::ResetDataDirectory() { gDataDir.reset(); }

fs::path Paths::AssetDirectory() {
    if (gAssetDir) return *gAssetDir;
    std::error_code ec;
    if (const char* env = std::getenv("BR_ASSET_DIR"); env && *env) return fs::path(env);
    // Climbs from the executable's folder towards the root, which is not tried itself: for
    // /a/build/game it tries /a/build, then /a. A folder counts only if it holds assets/config.
    for (fs::path dir = ExecutableDir(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets" / "config", ec)) return dir / "assets";
    }
    if (fs::is_directory(fs::current_path() / "assets" / "config", ec)) return fs::current_path() / "assets";
#ifdef BR_SOURCE_ASSET_DIR
    return fs::path(BR_SOURCE_ASSET_DIR);
#else
    return fs::current_path() / "assets";
#endif
}

void Paths::SetAssetDirectory(const fs::path& dir) { gAssetDir = dir; }
fs::path Paths::Asset(const std::string& relative) { return AssetDirectory() / relative; }

}   // namespace br
