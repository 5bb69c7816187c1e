/*
 * Checks how the economy settings are read from JSON: the shipped file has to load, missing keys
 * take their defaults, and bad values are refused with an error that names the setting. Text goes
 * through ConfigFile::Parse and then EconomyConfig::From, while Load reads from a directory. The
 * name "economy.json" is handed to Parse along with the text, so these cases need no file on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/economy/EconomyConfig.h"
#include "game/resources/ConfigFile.h"
#include "platform/core/Paths.h"

namespace br {
namespace {

TEST(EconomyConfig, TheShippedFileLoads) {
    const EconomyConfig c = EconomyConfig::Load(Paths::AssetDirectory() / "config");
    EXPECT_FALSE(c.coefficients.empty());
    EXPECT_FALSE(c.boosterTypes.empty());
    // A panel visit starts with three keys that open one chest each, so fewer than three chests
    // would leave keys that cannot be spent.
    EXPECT_GE(c.chestCount, 3);
}

TEST(EconomyConfig, ValuesAreReadByNameWithTheDefaultsForMissingKeys) {
    const EconomyConfig c = EconomyConfig::From(ConfigFile::Parse(
        R"({"coefficients": [4, 1], "isWheelOfFortune": true, "boosterTypes": ["Coin", "Coin", "Fist"], "chestCount": 6})",
        "economy.json"));
    EXPECT_EQ(c.coefficients, (std::vector<int>{4, 1}));
    EXPECT_TRUE(c.isWheelOfFortune);
    // A repeated entry is kept and the order is preserved, so the list is not treated as a set.
    EXPECT_EQ(c.boosterTypes, (std::vector<BoosterType>{BoosterType::Coin, BoosterType::Coin, BoosterType::Fist}));
    EXPECT_EQ(c.chestCount, 6);
    // Compared with a default-built config instead of a fixed text, so the test still holds if the
    // default changes.
    EXPECT_EQ(c.coinSound, EconomyConfig{}.coinSound);
}

struct BadSetting {
    const char* json;
    const char* named;   // the message names this setting
};

class BadEconomySetting : public ::testing::TestWithParam<BadSetting> {};

TEST_P(BadEconomySetting, IsRefusedWithAMessageNamingIt) {
    try {
        EconomyConfig::From(ConfigFile::Parse(GetParam().json, "economy.json"));
        // Reached only when no exception was thrown. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "accepted " << GetParam().json;
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
}

// The cases cover wrong type, empty list, unknown name and out-of-range value; one bad entry, such
// as the 0 in [2, 0], is enough to refuse the whole list. Several cases share a setting name, so
// the index is added to keep the test names unique.
INSTANTIATE_TEST_SUITE_P(Settings, BadEconomySetting,
                         ::testing::Values(BadSetting{R"({"coefficients": []})", "coefficients"},
                                           BadSetting{R"({"coefficients": [2, 0]})", "coefficients"},
                                           BadSetting{R"({"coefficients": [2.5]})", "coefficients"},
                                           BadSetting{R"({"coefficients": "x2"})", "coefficients"},
                                           BadSetting{R"({"startAngle": -90, "endAngle": 90})", "endAngle"},
                                           BadSetting{R"({"boosterTypes": ["Magnet", "Rocket"]})", "boosterTypes"},
                                           BadSetting{R"({"boosterTypes": []})", "boosterTypes"},
                                           BadSetting{R"({"chestCount": 0})", "chestCount"},
                                           BadSetting{R"({"coinSoundVolume": 1.5})", "coinSoundVolume"}),
                         [](const auto& info) { return std::string(info.param.named) + std::to_string(info.index); });

}   // namespace
}   // namespace br
