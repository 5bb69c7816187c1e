#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/appearance/SkinType.h"

namespace br {

// One shop entry of assets/config/skins.json.
struct SkinEntry {
    std::string name;
    int price = 0;          // coins; 0 or less is free
    std::string material;   // colours only: "Colors/N", N = the entry's skin number
};

// The three skin catalogues as the scene assembly reads them: entry i of a list is skin i.
struct SkinCatalogueConfig {
    static constexpr const char* kResourcePath = "Config/skins";

    std::vector<SkinEntry> hats;
    std::vector<SkinEntry> bricks;
    std::vector<SkinEntry> colors;

    const std::vector<SkinEntry>& Of(SkinType type) const;

    // Throws std::runtime_error naming the file, the JSON path and the problem, e.g.
    // "config/skins.json: colors[2].material: must be \"Colors/2\"". Every list needs at
    // least one entry, and its first entry must be free so a fresh game has a selection;
    // colours need four, the opponents' starter set.
    static SkinCatalogueConfig FromJson(const nlohmann::json& json, std::string_view file = "config/skins.json");
    // Reads assets/config/skins.json through the resources.
    static SkinCatalogueConfig Load();
};

}   // namespace br
