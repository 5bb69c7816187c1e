/*
 * Loads JSON files, and the materials defined in one of them, and answers repeated requests from a
 * process-wide cache. A path is checked and mapped to a file under the asset folder, then read and
 * parsed within limits, and the outcome is stored whether good or bad. The first material request
 * parses all definitions through LoadJson; later ones are map lookups. The parsing helpers throw
 * on bad input, and LoadMaterials catches this per definition. The cache has no lock, so calls
 * from several threads must not overlap.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/Material.h"

namespace br {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A null `doc` marks a remembered failure, and `error` then says why.
struct JsonEntry {
    std::shared_ptr<const json> doc;
    ResourceError error;
};
struct MaterialEntry {
    std::shared_ptr<Material> material;
    ResourceError error;
};

// Both maps are keyed by the path as the caller spelled it, so two spellings of one file are read
// and stored separately. The transparent comparator allows a lookup by string_view without
// building a string.
struct Cache {
    std::map<std::string, JsonEntry, std::less<>> json;
    std::map<std::string, MaterialEntry, std::less<>> materials;
    bool materialsLoaded = false;
    ResourceError materialsError;   // the whole file's failure, if any
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string Lower(std::string_view s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

float Component01(const json& v, const std::string& what) {
    if (!v.is_number()) throw std::invalid_argument(what + " must hold numbers");
    const double d = v.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(d >= 0.0 && d <= 1.0)) throw std::invalid_argument(what + " values must lie in 0..1");
    return static_cast<float>(d);
}

Color ParseColor(const json& v) {
    if (v.is_string()) {
        if (auto c = Color::FromHex(v.get<std::string>())) return *c;
        throw std::invalid_argument("mainColor \"" + v.get<std::string>() + "\" is not #RRGGBB or #RRGGBBAA");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color c(Component01(v[0], "mainColor"), Component01(v[1], "mainColor"), Component01(v[2], "mainColor"));
        // With three numbers alpha keeps the value the Color constructor gave it.
        if (v.size() == 4) c.a = Component01(v[3], "mainColor");
        return c;
    }
    throw std::invalid_argument("mainColor must be \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers");
}

Vec2 ParseVec2(const json& v, const char* field) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::invalid_argument(std::string(field) + " must be an array of 2 numbers");
    return {v[0].get<float>(), v[1].get<float>()};
}

// Throws on the first problem, so a material is either complete or not made at all. Optional
// fields that are absent keep the defaults of Material.
Material ParseMaterial(const std::string& name, const json& def) {
    if (!def.is_object()) throw std::invalid_argument("definition must be an object");
    Material m(name);
    bool hasColor = false;
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        if (key == "mainColor") {
            m.mainColor = ParseColor(*it);
            hasColor = true;
        } else if (key == "texture") {
            if (!it->is_string()) throw std::invalid_argument("texture must be a string");
            m.texture = it->get<std::string>();
        } else if (key == "textureOffset") {
            m.textureOffset = ParseVec2(*it, "textureOffset");
        } else if (key == "textureScale") {
            m.textureScale = ParseVec2(*it, "textureScale");
        } else {
            // Refusing unknown keys turns a misspelt optional field into an error instead of a
            // silently ignored setting.
            throw std::invalid_argument("unknown field \"" + key + "\"");
        }
    }
    if (!hasColor) throw std::invalid_argument("mainColor is missing");
    return m;
}

void LoadMaterials(Cache& cache) {
    // Set before any work, so a failed load is not repeated by the next request.
    cache.materialsLoaded = true;
    ResourceError err;
    auto doc = Resources::LoadJson(Resources::kMaterialsPath, &err);
    if (!doc) {
        cache.materialsError = err;   // already logged by LoadJson
        return;
    }
    // Dereferencing is fine here: LoadJson succeeded, so FileFor accepted this same path.
    const std::string file = Resources::FileFor(Resources::kMaterialsPath)->string();
    if (!doc->is_object()) {
        cache.materialsError = {file, "must be an object of material definitions"};
        Log::Error(cache.materialsError.Message());
        return;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        MaterialEntry entry;
        // The try block covers one definition, so a bad one is stored with its error while the
        // rest still load.
        try {
            entry.material = std::make_shared<Material>(ParseMaterial(it.key(), it.value()));
        } catch (const std::exception& e) {
            entry.error = {file, "material \"" + it.key() + "\": " + e.what()};
            Log::Error(entry.error.Message());
        }
        cache.materials.emplace(it.key(), std::move(entry));
    }
}

}   // namespace

// Walks the path part by part and builds the relative file as it goes. "Config/materials" gives
// "config" and then "materials.json"; "Levels//7" and "Levels/" are refused because each has an
// empty part.
std::optional<fs::path> Resources::FileFor(std::string_view path, std::string* reason) {
    auto refuse = [&](const std::string& why) -> std::optional<fs::path> {
        if (reason) *reason = "invalid resource path \"" + std::string(path) + "\": " + why;
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty");
    // Backslashes and colons are refused on every platform, which keeps out Windows separators and
    // drive letters such as "C:".
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return refuse("must be relative to the asset folder, with '/' between parts");
    fs::path rel;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const bool last = slash == std::string_view::npos;
        const std::string_view part = path.substr(start, last ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return refuse("empty, \".\" or \"..\" part");
        if (last) {
            // The last part keeps its case, and a name that already ends in ".json" is not
            // extended again.
            std::string file(part);
            if (!file.ends_with(".json")) file += ".json";
            rel /= file;
            break;
        }
        rel /= Lower(part);   // asset folders are lower case on disk
        start = slash + 1;
    }
    return Paths::AssetDirectory() / rel;
}

std::shared_ptr<const json> Resources::LoadJson(std::string_view path, ResourceError* error) {
    Cache& cache = TheCache();
    if (auto it = cache.json.find(path); it != cache.json.end()) {
        // `error` is written only on failure; after a success it holds whatever the caller had in
        // it.
        if (!it->second.doc && error) *error = it->second.error;
        return it->second.doc;
    }
    JsonEntry entry;
    std::string reason;
    const auto file = FileFor(path, &reason);
    if (!file) {
        entry.error = {std::string(path), reason};
    } else {
        std::error_code ec;
        std::string text, problem;
        // The error_code overload reports a file system failure as "not there" instead of
        // throwing.
        if (!fs::exists(*file, ec)) {
            entry.error = {file->string(), "no such file"};
        } else if (!ReadTextFile(*file, JsonLimits{}.maxBytes, text, problem)) {
            entry.error = {file->string(), problem};
        } else {
            auto doc = std::make_shared<json>();
            JsonProblem bad;
            if (ParseJson(text, JsonLimits{}, *doc, bad))
                entry.doc = std::move(doc);
            else
                entry.error = {file->string(),
                               "invalid JSON: " + (bad.path.empty() ? std::string() : bad.path + ": ") + bad.message};
        }
    }
    // Reached once per path spelling until the cache is cleared, which keeps the log to one line
    // per failure.
    if (!entry.doc) {
        Log::Error(entry.error.Message());
        if (error) *error = entry.error;
    }
    // Copied out first, because the next line moves `entry` into the map.
    auto doc = entry.doc;
    cache.json.emplace(std::string(path), std::move(entry));
    return doc;
}

// Each caller gets the same mutable Material, so a change made through one pointer shows for every
// holder.
std::shared_ptr<Material> Resources::GetMaterial(std::string_view path, ResourceError* error) {
    Cache& cache = TheCache();
    if (!cache.materialsLoaded) LoadMaterials(cache);
    if (auto it = cache.materials.find(path); it != cache.materials.end()) {
        if (!it->second.material && error) *error = it->second.error;
        return it->second.material;
    }
    MaterialEntry entry;
    // An empty reason means the file itself loaded, so only this name is missing.
    if (!cache.materialsError.reason.empty()) {
        entry.error = cache.materialsError;   // the file itself is at fault; said once already
    } else {
        entry.error = {FileFor(kMaterialsPath)->string(), "no material \"" + std::string(path) + "\""};
        Log::Error(entry.error.Message());
    }
    if (error) *error = entry.error;
    // The miss is stored with a null material, so asking again finds it above and logs nothing.
    cache.materials.emplace(std::string(path), std::move(entry));
    return nullptr;
}

// Documents and materials that callers still hold stay alive through their shared pointers; later
// requests load new ones.
void Resources::ClearCache() { TheCache() = Cache{}; }

}   // namespace br
