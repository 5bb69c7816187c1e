/*
 * Turns parsed JSON into a checked EnvironmentConfig, stopping at the first setting that cannot be
 * used. Load opens the file and From walks it: the single settings, then the places, then one
 * decoration per ground with its props and sky. ReadVec3, ReadColor and ReadShape report a bad
 * value by returning false, and their callers turn that into a Fail call carrying the full path of
 * the setting, such as grounds[2].props[0].size. Code after a Fail uses the value without checking
 * it again, so it depends on Fail throwing.
 */
#include "game/appearance/EnvironmentConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/resources/ConfigFile.h"

namespace br {

namespace {

using nlohmann::json;

// Needs exactly three numbers, each within kMaxNumber in size. On failure `out` may already hold
// the first components, so callers must drop it when this returns false.
bool ReadVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        // The limit is tested as a double, before narrowing to float. The negated <= also turns
        // away NaN, which a plain > test would let through.
        if (!v[i].is_number() || !(std::abs(v[i].get<double>()) <= ConfigFile::kMaxNumber)) return false;
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
}

// Gives 0 to 15 for a digit of either case and -1 for other characters, which ReadColor uses to
// reject the string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB"
bool ReadColor(const json& v, Color& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    // The length is checked first, so s[0] and the digit indices 1 to 6 below are in range.
    if (s.size() != 7 || s[0] != '#') return false;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i takes characters 1 + 2i and 2 + 2i. For "#FF8000", green (i = 1) reads '8' and
        // '0' at 3 and 4, giving 8 * 16 + 0 = 128 and 128 / 255, about 0.502.
        const int hi = HexDigit(s[static_cast<std::size_t>(1 + 2 * i)]);
        const int lo = HexDigit(s[static_cast<std::size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after all six digits have passed, so a bad string leaves `out` untouched. Alpha
    // is fixed at 1.
    out = Color(channels[0], channels[1], channels[2], 1.0f);
    return true;
}

// The name must match exactly, case included: "box" is refused and `out` keeps its value.
bool ReadShape(const json& v, PrimitiveMesh& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    const std::pair<const char*, PrimitiveMesh> shapes[] = {{"Box", PrimitiveMesh::Box},
                                                            {"Sphere", PrimitiveMesh::Sphere},
                                                            {"Capsule", PrimitiveMesh::Capsule},
                                                            {"Cylinder", PrimitiveMesh::Cylinder}};
    for (auto [name, shape] : shapes)
        if (s == name) {
            out = shape;
            return true;
        }
    return false;
}

// Each key is optional: one that is absent keeps the value `sky` came in with. Unlike the other
// readers this one calls Fail itself, because it must name the key at fault below `at`. The tables
// hold pointers into `sky`, so a new setting of either kind needs just one more row.
void ReadSky(const ConfigFile& file, const std::string& at, const json& v, GroundSky& sky) {
    if (!v.is_object()) file.Fail(at, "must be an object");
    const std::pair<const char*, Color*> colors[] = {{"horizon", &sky.horizon},
                                                     {"zenith", &sky.zenith},
                                                     {"light", &sky.light},
                                                     {"skyAmbient", &sky.skyAmbient},
                                                     {"groundAmbient", &sky.groundAmbient},
                                                     {"sunColor", &sky.sunColor}};
    for (auto [key, color] : colors)
        if (auto it = v.find(key); it != v.end() && !ReadColor(*it, *color))
            file.Fail(at + "." + key, "must be \"#RRGGBB\"");
    const std::pair<const char*, float*> numbers[] = {{"stars", &sky.stars}, {"sunSize", &sky.sunSize}};
    for (auto [key, number] : numbers) {
        auto it = v.find(key);
        if (it == v.end()) continue;
        // The type test must come first, since get<double>() throws the JSON library's own error
        // on a string or object, which would not name the setting. Both 0 and 1 are accepted.
        if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > 1.0)
            file.Fail(at + "." + key, "must be a number from 0 to 1");
        *number = it->get<float>();
    }
}

}   // namespace

EnvironmentConfig EnvironmentConfig::From(const ConfigFile& file) {
    EnvironmentConfig c;
    c.decorationLayer = file.Integer("decorationLayer", c.decorationLayer);
    // GroundItemSelector takes its layer as one bit of a 32-bit mask, where 0 to 31 are the
    // possible indices.
    if (c.decorationLayer < 0 || c.decorationLayer > 31) file.Fail("decorationLayer", "must be between 0 and 31");
    c.levelIndicatorCount = file.Integer("levelIndicatorCount", c.levelIndicatorCount);
    // The row shows a whole group of ten levels.
    if (c.levelIndicatorCount < 10 || c.levelIndicatorCount > 20)
        file.Fail("levelIndicatorCount", "must be between 10 and 20");
    c.newEnvironmentSound = file.String("newEnvironmentSound", c.newEnvironmentSound);

    const json& places = file.Value("places");
    if (!places.is_array() || places.empty()) file.Fail("places", "must be a non-empty array of [x, y, z]");
    for (std::size_t i = 0; i < places.size(); ++i) {
        Vec3 p;
        if (!ReadVec3(places[i], p)) file.Fail("places[" + std::to_string(i) + "]", "must be [x, y, z]");
        c.places.push_back(p);
    }

    const json& grounds = file.Value("grounds");
    // With the exact count enforced and entries appended in file order, position g in c.grounds is
    // ground number g. Lookups by ground number rely on this.
    if (!grounds.is_array() || grounds.size() != kGroundCount)
        file.Fail("grounds",
                  "must be an array of " + std::to_string(kGroundCount) + " decorations, one per ground number");
    for (std::size_t g = 0; g < grounds.size(); ++g) {
        const std::string at = "grounds[" + std::to_string(g) + "]";
        const json& ground = grounds[g];
        if (!ground.is_object()) file.Fail(at, "must be an object");
        GroundDecoration decoration;
        auto name = ground.find("name");
        if (name == ground.end() || !name->is_string()) file.Fail(at + ".name", "must be a string");
        decoration.name = name->get<std::string>();
        auto props = ground.find("props");
        if (props == ground.end() || !props->is_array() || props->empty())
            file.Fail(at + ".props", "must be a non-empty array");
        for (std::size_t i = 0; i < props->size(); ++i) {
            const std::string pat = at + ".props[" + std::to_string(i) + "]";
            const json& p = (*props)[i];
            if (!p.is_object()) file.Fail(pat, "must be an object");
            DecorationProp prop;
            // contains() has to run before p["shape"]: operator[] on a const json object has
            // undefined behaviour for a missing key. The size, offset and color tests keep the
            // same order.
            if (!p.contains("shape") || !ReadShape(p["shape"], prop.shape))
                file.Fail(pat + ".shape", "must be one of Box, Sphere, Capsule, Cylinder");
            // The sign is tested on the stored floats, so a tiny positive number that narrows to 0
            // is refused as well.
            if (!p.contains("size") || !ReadVec3(p["size"], prop.size) || prop.size.x <= 0.0f || prop.size.y <= 0.0f ||
                prop.size.z <= 0.0f)
                file.Fail(pat + ".size", "must be [x, y, z] above 0");
            // A missing offset leaves the prop at zero offset, but one that is present and
            // malformed still fails.
            if (p.contains("offset") && !ReadVec3(p["offset"], prop.offset))
                file.Fail(pat + ".offset", "must be [x, y, z]");
            if (!p.contains("color") || !ReadColor(p["color"], prop.color))
                file.Fail(pat + ".color", "must be \"#RRGGBB\"");
            decoration.props.push_back(prop);
        }
        if (auto sky = ground.find("sky"); sky != ground.end()) ReadSky(file, at + ".sky", *sky, decoration.sky);
        c.grounds.push_back(std::move(decoration));
    }
    return c;
}

EnvironmentConfig EnvironmentConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "environment.json"));
}

}   // namespace br
