/*
 * Turns JSON text into an object that is read through typed getters. Load reads the file and hands
 * its text to Parse, which accepts only a JSON object at the top. The getters look keys up through
 * Value: a missing key gives the caller's fallback, while a value of the wrong type or range
 * throws a ConfigError naming the source and the key.
 */
#include "game/resources/ConfigFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"

namespace br {
using nlohmann::json;

ConfigFile::ConfigFile(std::string name, std::shared_ptr<const json> j) : _name(std::move(name)), _json(std::move(j)) {}

ConfigFile ConfigFile::Load(const std::filesystem::path& file) {
    std::string text, problem;
    if (!ReadTextFile(file, JsonLimits{}.maxBytes, text, problem)) throw ConfigError(file.string() + ": " + problem);
    return Parse(text, file.string());
}

ConfigFile ConfigFile::Parse(std::string_view text, std::string name) {
    auto j = std::make_shared<json>();
    JsonProblem problem;
    if (!ParseJson(text, JsonLimits{}, *j, problem)) {
        // Picks the wording: a problem with a path reads "name: path message", and a syntax error
        // without one gets "is " in front, as in "name: is not valid JSON".
        const bool syntax = problem.message.rfind("not valid JSON", 0) == 0;
        throw ConfigError(name + ": " + (problem.path.empty() ? (syntax ? "is " : "") : problem.path + " ") +
                          problem.message);
    }
    if (!j->is_object()) throw ConfigError(name + ": must hold one JSON object");
    return ConfigFile(std::move(name), std::move(j));
}

// True also for a key whose value is null, although the getters treat that key as missing.
bool ConfigFile::Has(std::string_view key) const { return _json->contains(key); }

// A missing key yields a shared static null, so the getters need one is_null test for both cases
// and the returned reference never points to a temporary.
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

// The range test is a negated "<=", so a NaN, which fails every such comparison, is rejected as
// well.
double ConfigFile::Number(std::string_view key, double fallback) const {
    const json& v = Value(key);
    if (v.is_null()) return fallback;
    if (!v.is_number()) Fail(key, "must be a number");
    const double d = v.get<double>();
    // Every tuning value is held as a float; past this it would be infinite or meaningless.
    if (!(std::abs(d) <= kMaxNumber)) Fail(key, "must be between -1e9 and 1e9, is " + NumberText(d));
    return d;
}

int ConfigFile::Integer(std::string_view key, int fallback) const {
    return Integer(key, fallback, INT32_MIN, INT32_MAX);
}

// The limits are ints, so a number accepted between them fits the final cast. The fallback is
// returned as given, without being held to lo and hi.
int ConfigFile::Integer(std::string_view key, int fallback, int lo, int hi) const {
    const json& v = Value(key);
    if (v.is_null()) return fallback;
    long long n = 0;
    std::string problem;
    if (!ReadWholeNumber(v, lo, hi, n, problem)) Fail(key, problem);
    return static_cast<int>(n);
}

bool ConfigFile::Bool(std::string_view key, bool fallback) const {
    const json& v = Value(key);
    if (v.is_null()) return fallback;
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
}

}   // namespace br
