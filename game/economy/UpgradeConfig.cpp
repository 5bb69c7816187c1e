/*
 * Reads the three upgrade tables and the purchase sound from upgrades.json. From sends each table
 * through Table, which checks every entry before storing it. Unlike the sound, the tables have no
 * defaults, so a missing one is an error.
 */
#include "game/economy/UpgradeConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/resources/ConfigFile.h"
#include "platform/core/JsonInput.h"

namespace br {

namespace {

// `wholeValues` is set for the brick amounts only. Speed and push accept any finite number,
// including fractions and negatives.
std::vector<PriceValue> Table(const ConfigFile& file, const char* key, bool wholeValues) {
    const nlohmann::json& v = file.Value(key);
    if (v.is_null()) file.Fail(key, "is missing");
    if (!v.is_array() || v.empty()) file.Fail(key, "must be a non-empty array of {\"price\", \"value\"} entries");
    std::vector<PriceValue> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const nlohmann::json& e = v[i];
        // Names the entry in error messages, so a bad price in the third speed entry is reported
        // as "speed[2].price".
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) file.Fail(at, "must be an object with \"price\" and \"value\"");
        auto price = e.find("price");
        if (price == e.end()) file.Fail(at + ".price", "must be a whole number");
        long long p = 0;
        std::string problem;
        // A negative price would pay the player for buying.
        if (!ReadWholeNumber(*price, 0, 1000000000, p, problem)) file.Fail(at + ".price", problem);
        auto value = e.find("value");
        if (value == e.end() || !value->is_number()) file.Fail(at + ".value", "must be a number");
        const double d = value->get<double>();
        if (!std::isfinite(d)) file.Fail(at + ".value", "must be finite");
        // The floor comparison rejects fractions: 2.5 differs from its floor 2, while 3.0 passes
        // as 3.
        if (wholeValues && (d < 0.0 || d != std::floor(d) || d > 10000.0))
            file.Fail(at + ".value", "must be a whole number of bricks between 0 and 10000");
        // A price is at most 1,000,000,000 by now, so it fits an int.
        out.push_back({static_cast<int>(p), static_cast<float>(d)});
    }
    return out;
}

}   // namespace

const std::vector<PriceValue>& UpgradeConfig::Of(UpgradeType type) const {
    switch (type) {
    case UpgradeType::Speed: return speed;
    case UpgradeType::Push: return push;
    // Amount leaves the switch and shares the final return, which also answers for a value outside
    // the enum.
    case UpgradeType::Amount: break;
    }
    return amount;
}

UpgradeConfig UpgradeConfig::From(const ConfigFile& file) {
    UpgradeConfig c;
    c.amount = Table(file, "amount", true);
    c.speed = Table(file, "speed", false);
    c.push = Table(file, "push", false);
    c.upgradeSound = file.String("upgradeSound", c.upgradeSound);
    return c;
}

UpgradeConfig UpgradeConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "upgrades.json"));
}

}   // namespace br
