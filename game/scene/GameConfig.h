#pragma once
#include <filesystem>
#include <string>

namespace br {

class ConfigFile;

// The game-wide settings of assets/config/game.json.
struct GameConfig {
    // Scrambles the save file. Changing it makes existing saves unreadable.
    std::string saveCodeWord;
    std::string buttonSound = "click";   // clip of the default click sound
    std::string music = "music";         // looping background clip; none when not in the library
    float musicVolume = 0.6f;

    GameConfig();
    // Throws ConfigError naming the setting that cannot be used.
    static GameConfig From(const ConfigFile& file);
    // <configDir>/game.json
    static GameConfig Load(const std::filesystem::path& configDir);
};

}   // namespace br
