#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace br {

// Persistent counters are kept as decimal text, as in the save file, and parsed on each read.
struct DecimalText {
    // An optional '-' and one or more digits that fit an int; anything else is nothing.
    static std::optional<int> Parse(std::string_view text);
    static std::string Format(int value) { return std::to_string(value); }
    // The parsed value, or `fallback` with one logged line naming the value (`what`).
    static int ParseOr(std::string_view text, int fallback, std::string_view what);
};

}   // namespace br
