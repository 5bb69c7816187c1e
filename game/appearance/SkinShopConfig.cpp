/*
 * Builds the shop settings from a config file, starting from the struct's defaults and replacing
 * them key by key. Load only picks the path and passes the opened file to From, which checks the
 * ranges.
 */
#include "game/appearance/SkinShopConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/resources/ConfigFile.h"

namespace br {

SkinShopConfig SkinShopConfig::From(const ConfigFile& file) {
    SkinShopConfig c;
    c.buySound = file.String("buySound", c.buySound);
    c.previewLayer = file.Integer("previewLayer", c.previewLayer);
    // A camera's culling mask has 32 bits; layer 0 is what everything else is on.
    if (c.previewLayer < 1 || c.previewLayer > 31) file.Fail("previewLayer", "must be between 1 and 31");
    const nlohmann::json& origin = file.Value("previewOrigin");
    // A null value keeps the default origin; an array must supply all three coordinates.
    if (!origin.is_null()) {
        if (!origin.is_array() || origin.size() != 3) file.Fail("previewOrigin", "must be [x, y, z]");
        for (int i = 0; i < 3; ++i) {
            const nlohmann::json& e = origin[static_cast<std::size_t>(i)];
            // Written as a negated <= so that a NaN, which fails every comparison, is rejected as
            // well.
            if (!e.is_number() || !(std::abs(e.get<double>()) <= ConfigFile::kMaxNumber))
                file.Fail("previewOrigin", "must be [x, y, z], each between -1e9 and 1e9");
            c.previewOrigin[i] = origin[static_cast<std::size_t>(i)].get<float>();
        }
    }
    c.previewTurnSpeed = static_cast<float>(file.Number("previewTurnSpeed", c.previewTurnSpeed));
    // Checked after the narrowing: 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(c.previewTurnSpeed)) file.Fail("previewTurnSpeed", "must be finite");
    c.nullTexture = file.String("nullTexture", c.nullTexture);
    return c;
}

SkinShopConfig SkinShopConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "shop.json"));
}

}   // namespace br
