#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/boosters/BoosterType.h"

namespace br {

class ConfigFile;

// The editor values of the economy's interface from assets/config/economy.json: the
// multiplier sections of the level reward, the booster roulette's strip, the number of chance
// chests, and the names of their sound clips. Missing keys keep these defaults.
struct EconomyConfig {
    // Multiplier selector: one coefficient per section, from startAngle toward endAngle.
    std::vector<int> coefficients{2, 3, 5, 3, 2};
    bool isWheelOfFortune = false;
    float startAngle = 90.0f;   // needle only; must be above endAngle
    float endAngle = -90.0f;

    // Roulette strip, in order; a type may repeat.
    std::vector<BoosterType> boosterTypes{BoosterType::Magnet, BoosterType::Shield, BoosterType::Fist,
                                          BoosterType::Brick, BoosterType::Coin};

    int chestCount = 9;

    // Sound clip names in the sound library; a missing clip plays nothing.
    std::string coinSound = "coin";
    float coinSoundVolume = 0.5f;
    std::string keySound = "key";
    float keySoundVolume = 1.0f;
    std::string keyPickupSound = "keyPickup";
    std::string openChestSound = "chestOpen";   // the chest on the last coin ground
    std::string rouletteTickSound = "tick";
    std::string rouletteSelectSound = "select";

    // Throws ConfigError naming the setting that cannot be used.
    static EconomyConfig From(const ConfigFile& file);
    // <configDir>/economy.json
    static EconomyConfig Load(const std::filesystem::path& configDir);
};

// "Magnet", "Shield", "Fist", "Brick", "Coin"; false for anything else.
bool BoosterTypeFromName(const std::string& name, BoosterType& out);
const char* BoosterTypeName(BoosterType type);

}   // namespace br
