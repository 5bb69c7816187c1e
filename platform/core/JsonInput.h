#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace br {

// Bounds on a JSON document read from a file that anyone may have edited: the files a game
// reads must never make it abort, run out of memory or take minutes.
struct JsonLimits {
    std::size_t maxBytes = 4u << 20;
    std::size_t maxDepth = 32;      // nested objects and arrays
    std::size_t maxItems = 10000;   // members of one object, elements of one array
    std::size_t maxStringBytes = 64u << 10;
    // false: anything beyond a limit, and a number beyond a double's range, fails the read
    // with its path. true: such a value is read as null (too deep, too long, too big) or left
    // out (items past maxItems), so a reader can fall back to its defaults field by field.
    bool tolerant = false;
};

// Where a read failed: a JSON path ("stages[2].floors[0].y"; empty at the top) and what.
struct JsonProblem {
    std::string path;
    std::string message;
    // "levels/17.json: stages[2].y: ..." ("(root)" for an empty path)
    std::string Format(std::string_view file) const;
};

// "FILE: PATH: MESSAGE", the one shape of every problem found in a file ("(root)" for an empty
// path).
std::string FormatProblem(std::string_view file, std::string_view path, std::string_view message);

// Parses one JSON document within `limits`. False, with the problem, when the text is not
// JSON or breaks a limit (in the strict mode). Never throws for any input.
bool ParseJson(std::string_view text, const JsonLimits& limits, nlohmann::json& out, JsonProblem& problem);
bool ParseJson(std::string_view text, const JsonLimits& limits, nlohmann::ordered_json& out, JsonProblem& problem);

// Reads a whole file of at most `maxBytes`; false with a reason ("cannot be read: ...",
// "is larger than 4 MiB") otherwise. The size is checked before anything is read.
bool ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& problem);

// A whole number in [lo, hi]: a JSON integer, or a number without a fraction (2.0, 1e3).
// The range is checked before any conversion. False, with a problem such as "must be a
// whole number, not a string" or "must be between 1 and 60, is 1e+10", otherwise.
bool ReadWholeNumber(const nlohmann::json& v, long long lo, long long hi, long long& out, std::string& problem);
bool ReadWholeNumber(const nlohmann::ordered_json& v, long long lo, long long hi, long long& out, std::string& problem);

// A finite number in [lo, hi].
bool ReadNumber(const nlohmann::json& v, double lo, double hi, double& out, std::string& problem);

// A piece of a file for a message: at most 40 bytes, control characters shown as '?'.
std::string QuoteForMessage(std::string_view text);

// Short, locale-free text of a number for messages: "2.5", "-3", "1e+20".
std::string NumberText(double v);

}   // namespace br
