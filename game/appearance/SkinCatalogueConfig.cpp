/*
 * Turns the skin catalogue JSON into three lists of entries and stops at the first problem it
 * finds. Load fetches the parsed document from the resources and hands it to FromJson, which runs
 * ReadList once per list. Fail leaves any of these steps with an exception, so a caller gets
 * either a complete catalogue or none. An entry's place in its list is its skin number, so
 * reordering the JSON renumbers skins.
 */
#include "game/appearance/SkinCatalogueConfig.h"

#include <stdexcept>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"

#include "platform/resources/Resources.h"

namespace br {

namespace {

[[noreturn]] void Fail(std::string_view file, const std::string& path, const std::string& problem) {
    throw std::runtime_error(std::string(file) + ": " + path + ": " + problem);
}

std::vector<SkinEntry> ReadList(const nlohmann::json& root, const char* key, bool isColor, std::string_view file) {
    auto it = root.find(key);
    if (it == root.end()) Fail(file, key, "missing");
    if (!it->is_array()) Fail(file, key, "must be an array");
    // SkinManager draws opponents' colours from numbers 0 to 3 even while they are locked, so
    // those four entries must exist.
    const std::size_t minimum = isColor ? 4 : 1;
    if (it->size() < minimum) Fail(file, key, "needs at least " + std::to_string(minimum) + " entries");

    std::vector<SkinEntry> out;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& e = (*it)[i];
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) Fail(file, at, "must be an object");
        SkinEntry entry;
        auto name = e.find("name");
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
            Fail(file, at + ".name", "must be a non-empty string");
        entry.name = name->get<std::string>();
        auto price = e.find("price");
        long long p = 0;
        std::string problem = "must be an integer";
        // The preset message serves a missing or non-numeric price, where the || chain stops
        // before the reader runs. The limits passed to the reader are those of a 32-bit int, so
        // the cast below loses nothing.
        if (price == e.end() || !price->is_number() || !ReadWholeNumber(*price, INT32_MIN, INT32_MAX, p, problem))
            Fail(file, at + ".price", problem);
        entry.price = static_cast<int>(p);
        if (i == 0 && entry.price > 0) Fail(file, at + ".price", "the first entry must be free");
        if (isColor) {
            // Ties the material to the position: the entry at index 2 must say "Colors/2", so an
            // entry moved without renaming is rejected.
            const std::string want = "Colors/" + std::to_string(i);
            auto material = e.find("material");
            if (material == e.end() || !material->is_string() || material->get<std::string>() != want)
                Fail(file, at + ".material", "must be \"" + want + "\"");
            entry.material = want;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}   // namespace

const std::vector<SkinEntry>& SkinCatalogueConfig::Of(SkinType type) const {
    switch (type) {
    case SkinType::Color: return colors;
    case SkinType::Brick: return bricks;
    // Any value other than Color and Brick gets the hats. The reference points into this config
    // and lasts only as long as it does.
    default: return hats;
    }
}

SkinCatalogueConfig SkinCatalogueConfig::FromJson(const nlohmann::json& json, std::string_view file) {
    if (!json.is_object()) Fail(file, "(root)", "must be an object");
    SkinCatalogueConfig config;
    config.hats = ReadList(json, "hats", false, file);
    config.bricks = ReadList(json, "bricks", false, file);
    config.colors = ReadList(json, "colors", true, file);
    return config;
}

SkinCatalogueConfig SkinCatalogueConfig::Load() {
    ResourceError error;
    std::shared_ptr<const nlohmann::json> json = Resources::LoadJson(kResourcePath, &error);
    if (!json) throw std::runtime_error(error.Message());
    return FromJson(*json, "config/skins.json");
}

}   // namespace br
