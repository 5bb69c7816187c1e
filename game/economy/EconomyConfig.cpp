/*
 * Turns economy.json into an EconomyConfig. Load opens the file and From begins with the struct's
 * defaults, passing each one as the fallback for its key, so a missing key changes nothing. The
 * helpers check type and range and report a bad setting by its key through Fail, which must not
 * return: the lines after it use the value as valid.
 */
#include "game/economy/EconomyConfig.h"

#include <array>

#include <nlohmann/json.hpp>

#include "game/resources/ConfigFile.h"
#include "platform/core/JsonInput.h"

namespace br {

namespace {

// A name's position is its BoosterType number, cast both ways below, so the order must follow the
// enum: "Magnet" is 0 and "Coin" is 4. The error text in BoosterTypes repeats these names.
constexpr std::array<const char*, 5> kBoosterNames{"Magnet", "Shield", "Fist", "Brick", "Coin"};

float Volume(const ConfigFile& file, const char* key, float fallback) {
    const double v = file.Number(key, fallback);
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    // Exactly 0 and 1 pass.
    if (!(v >= 0.0 && v <= 1.0)) file.Fail(key, "must be between 0 and 1");
    return static_cast<float>(v);
}

std::vector<int> Coefficients(const ConfigFile& file, std::vector<int> fallback) {
    const nlohmann::json& v = file.Value("coefficients");
    // A missing key reads as null and keeps the fallback. A list in the file replaces the fallback
    // whole: [4] leaves one section, not five.
    if (v.is_null()) return fallback;
    if (!v.is_array() || v.empty()) file.Fail("coefficients", "must be a non-empty array of whole numbers");
    std::vector<int> out;
    for (const nlohmann::json& c : v) {
        if (!c.is_number()) file.Fail("coefficients", "must be a non-empty array of whole numbers");
        long long n = 0;
        std::string problem;
        // A multiplier below 1 would take coins away for watching an ad.
        if (!ReadWholeNumber(c, 1, 1000, n, problem)) file.Fail("coefficients", "entries " + problem);
        // The limit of 1000 checked above makes this narrowing lossless.
        out.push_back(static_cast<int>(n));
    }
    return out;
}

std::vector<BoosterType> BoosterTypes(const ConfigFile& file, std::vector<BoosterType> fallback) {
    const nlohmann::json& v = file.Value("boosterTypes");
    if (v.is_null()) return fallback;
    if (!v.is_array() || v.empty()) file.Fail("boosterTypes", "must be a non-empty array of booster names");
    std::vector<BoosterType> out;
    for (const nlohmann::json& entry : v) {
        BoosterType type;
        // The string test comes first because get<std::string>() throws the JSON library's own
        // error on other types, which would not name the setting.
        if (!entry.is_string() || !BoosterTypeFromName(entry.get<std::string>(), type))
            file.Fail("boosterTypes", "entries must be one of Magnet, Shield, Fist, Brick, Coin, got " + entry.dump());
        out.push_back(type);
    }
    return out;
}

}   // namespace

bool BoosterTypeFromName(const std::string& name, BoosterType& out) {
    // The match is exact and case-sensitive: "magnet" is refused. On false, `out` is left as it
    // was.
    for (std::size_t i = 0; i < kBoosterNames.size(); ++i)
        if (name == kBoosterNames[i]) {
            out = static_cast<BoosterType>(i);
            return true;
        }
    return false;
}

const char* BoosterTypeName(BoosterType type) {
    // A negative value becomes a huge index here, so the one comparison below catches both ends
    // and gives "?".
    const auto i = static_cast<std::size_t>(type);
    return i < kBoosterNames.size() ? kBoosterNames[i] : "?";
}

EconomyConfig EconomyConfig::From(const ConfigFile& file) {
    EconomyConfig c;
    c.coefficients = Coefficients(file, c.coefficients);
    // Read before the angles, because their order is checked only when this is false. Equal angles
    // fail that check as well.
    c.isWheelOfFortune = file.Bool("isWheelOfFortune", c.isWheelOfFortune);
    c.startAngle = static_cast<float>(file.Number("startAngle", c.startAngle));
    c.endAngle = static_cast<float>(file.Number("endAngle", c.endAngle));
    // The sections are counted from the higher angle downward.
    if (!c.isWheelOfFortune && !(c.startAngle > c.endAngle)) file.Fail("endAngle", "must be below startAngle");
    c.boosterTypes = BoosterTypes(file, c.boosterTypes);
    c.chestCount = file.Integer("chestCount", c.chestCount);
    if (c.chestCount < 1 || c.chestCount > 30) file.Fail("chestCount", "must be between 1 and 30");
    c.coinSound = file.String("coinSound", c.coinSound);
    c.coinSoundVolume = Volume(file, "coinSoundVolume", c.coinSoundVolume);
    c.keySound = file.String("keySound", c.keySound);
    c.keySoundVolume = Volume(file, "keySoundVolume", c.keySoundVolume);
    c.keyPickupSound = file.String("keyPickupSound", c.keyPickupSound);
    c.openChestSound = file.String("openChestSound", c.openChestSound);
    c.rouletteTickSound = file.String("rouletteTickSound", c.rouletteTickSound);
    c.rouletteSelectSound = file.String("rouletteSelectSound", c.rouletteSelectSound);
    return c;
}

EconomyConfig EconomyConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "economy.json"));
}

}   // namespace br
