#include "game/resources/ConfigFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace br {
using nlohmann::json;

ConfigFile::ConfigFile(std::string name, std::shared_ptr<const json> j) : _name(std::move(name)), _json(std::move(j)) {}

ConfigFile ConfigFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

ConfigFile ConfigFile::Parse(std::string_view text, std::string name) {
    auto j = std::make_shared<json>(json::parse(text, nullptr, false));
    if (j->is_discarded()) throw ConfigError(name + ": is not valid JSON");
    if (!j->is_object()) throw ConfigError(name + ": must hold one JSON object");
    return ConfigFile(std::move(name), std::move(j));
}

bool ConfigFile::Has(std::string_view key) const { return _json->contains(key); }

const json& ConfigFile::Value(std::string_view key) const {
    static const json kNull;
    auto it = _json->find(key);
    return it == _json->end() ? kNull : *it;
}

void ConfigFile::Fail(std::string_view key, std::string_view problem) const {
    throw ConfigError(_name + ": " + std::string(key) + " " + std::string(problem));
}

std::string ConfigFile::String(std::string_view key, std::string_view fallback) const {
    const json& v = Value(key);
    if (v.is_null()) return std::string(fallback);
    if (!v.is_string()) Fail(key, "must be a string");
    return v.get<std::string>();
}

double ConfigFile::Number(std::string_view key, double fallback) const {
    const json& v = Value(key);
    if (v.is_null()) return fallback;
    if (!v.is_number()) Fail(key, "must be a number");
    return v.get<double>();
}

int ConfigFile::Integer(std::string_view key, int fallback) const {
    const json& v = Value(key);
    if (v.is_null()) return fallback;
    if (!v.is_number_integer()) Fail(key, "must be a whole number");
    const auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(key, "is out of range");
    return static_cast<int>(n);
}

bool ConfigFile::Bool(std::string_view key, bool fallback) const {
    const json& v = Value(key);
    if (v.is_null()) return fallback;
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
}

} // namespace br
