#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/economy/UpgradeManager.h"

namespace br {

class ConfigFile;

// The editor values of the upgrades from assets/config/upgrades.json: one price-and-value
// table per upgrade ("amount", "speed", "push"; entry i is level i) and the purchase sound.
struct UpgradeConfig {
    std::vector<PriceValue> amount;
    std::vector<PriceValue> speed;
    std::vector<PriceValue> push;
    std::string upgradeSound = "upgrade";

    const std::vector<PriceValue>& Of(UpgradeType type) const;

    // Every table is required: a non-empty array of {"price": whole number >= 0, "value":
    // number}; Amount values are brick counts, whole and not negative. Throws ConfigError
    // naming the setting that cannot be used.
    static UpgradeConfig From(const ConfigFile& file);
    // <configDir>/upgrades.json
    static UpgradeConfig Load(const std::filesystem::path& configDir);
};

}   // namespace br
