#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace br {

class Material;

// Why a resource could not be had: the file concerned and what was wrong with it.
struct ResourceError {
    std::string file;
    std::string reason;
    std::string Message() const { return file + ": " + reason; }
};

// Game data loaded by path, relative to the asset folder (Paths::AssetDirectory()):
//   "Levels/7"               -> levels/7.json (folders in lower case, ".json" added)
//   "Colors/3", "Colors/-1",
//   "GroundMaterial/2/Floor" -> materials defined in config/materials.json
// Results are cached for the run, failures too: each failure is logged once and later asks
// get the same answer at once. Tests that point Paths at another asset folder call
// ClearCache().
class Resources {
public:
    static constexpr std::string_view kMaterialsPath = "Config/materials";

    // The file a JSON resource path names, or nothing (and `reason`) for a path that is
    // empty, absolute, or has empty, "." or ".." parts.
    static std::optional<std::filesystem::path> FileFor(std::string_view path, std::string* reason = nullptr);

    // The parsed file; nullptr when it is missing or not valid JSON, with the error in `error`.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path, ResourceError* error = nullptr);

    // The one shared material of a path; nullptr when it is not defined or its definition is
    // wrong. A definition is an object:
    //   "mainColor": "#RRGGBB" | "#RRGGBBAA" | [r, g, b] | [r, g, b, a]   (required; 0..1 numbers)
    //   "texture": name, "textureOffset": [x, y], "textureScale": [x, y]  (optional)
    static std::shared_ptr<Material> GetMaterial(std::string_view path, ResourceError* error = nullptr);

    static void ClearCache();
};

}   // namespace br
