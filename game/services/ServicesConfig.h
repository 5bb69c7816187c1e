#pragma once
#include <filesystem>
#include <string>

#include "game/services/StoreType.h"

namespace br {

class ConfigFile;

// The store and service settings of assets/config/services.json.
struct ServicesConfig {
    StoreType store = StoreType::GooglePlay;            // the store of this build
    std::string applicationId = "com.brickrise.game";   // the Android package name
    std::string socialPage = "https://www.instagram.com/brickrise.game/";

    // Throws ConfigError naming the setting that cannot be used.
    static ServicesConfig From(const ConfigFile& file);
    // <configDir>/services.json
    static ServicesConfig Load(const std::filesystem::path& configDir);

    // Dot-separated names, at least two, each a letter followed by letters, digits or '_'
    // (it goes unencoded into the store's URI, so nothing else may get in).
    static bool IsApplicationId(std::string_view id);
};

}   // namespace br
