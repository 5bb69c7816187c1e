#pragma once
#include <filesystem>
#include <string>

namespace br {

// Where the game keeps its files: the persistent data directory and the asset folder.
class Paths {
public:
    // $XDG_DATA_HOME/brickrise, else ~/.local/share/brickrise, unless overridden.
    static std::filesystem::path DataDirectory();
    static void SetDataDirectory(const std::filesystem::path& dir);
    static void ResetDataDirectory();

    // The assets folder: $BR_ASSET_DIR, an "assets" folder beside the executable or in the
    // working directory, else the source tree's.
    static std::filesystem::path AssetDirectory();
    static void SetAssetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path Asset(const std::string& relative);
};

}   // namespace br
