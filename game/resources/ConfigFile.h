#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace br {

// A setting that cannot be used; the message names the file and the setting.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One of the JSON files in assets/config, holding the values a scene editor would set.
// Getters give the fallback for a missing key and throw ConfigError for a value of the
// wrong type, so a typo in tuning stops the start with a clear message.
class ConfigFile {
public:
    // Throws ConfigError when the file cannot be read, is not JSON, or is not an object.
    static ConfigFile Load(const std::filesystem::path& file);
    static ConfigFile Parse(std::string_view text, std::string name);

    const std::string& Name() const { return _name; }
    bool Has(std::string_view key) const;
    std::string String(std::string_view key, std::string_view fallback) const;
    // A number within ±kMaxNumber.
    static constexpr double kMaxNumber = 1e9;
    double Number(std::string_view key, double fallback) const;
    int Integer(std::string_view key, int fallback) const;
    // A whole number in [lo, hi] (2.0 counts; 2.5 and 1e10 are errors).
    int Integer(std::string_view key, int fallback, int lo, int hi) const;
    bool Bool(std::string_view key, bool fallback) const;
    // The raw value (null when missing), for tables that a subsystem reads itself.
    const nlohmann::json& Value(std::string_view key) const;

    // Throws ConfigError "<file>: <key> <problem>".
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

private:
    ConfigFile(std::string name, std::shared_ptr<const nlohmann::json> json);
    std::string _name;
    std::shared_ptr<const nlohmann::json> _json;
};

}   // namespace br
