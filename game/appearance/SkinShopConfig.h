#pragma once
#include <filesystem>
#include <string>

#include "platform/core/MathUtil.h"

namespace br {

class ConfigFile;

// The shop's editor values from assets/config/shop.json (the catalogues themselves are
// skins.json). Missing keys keep these defaults.
struct SkinShopConfig {
    std::string buySound = "buy";               // clip played after a purchase
    int previewLayer = 8;                       // the layer only the preview cameras see
    Vec3 previewOrigin{0.0f, -200.0f, 0.0f};    // where the previews stand, out of the level's sight
    float previewTurnSpeed = 45.0f;             // degrees per second
    std::string nullTexture = "preview/none";   // shown by a preview with nothing in it

    // Throws ConfigError naming the setting that cannot be used.
    static SkinShopConfig From(const ConfigFile& file);
    // <configDir>/shop.json
    static SkinShopConfig Load(const std::filesystem::path& configDir);
};

}   // namespace br
