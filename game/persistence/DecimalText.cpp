/*
 * Parse reports failure as an empty optional, and ParseOr builds on it by turning that into a
 * logged fallback.
 */
#include "game/persistence/DecimalText.h"

#include <charconv>

#include "platform/core/Log.h"

namespace br {

std::optional<int> DecimalText::Parse(std::string_view text) {
    if (text.empty() || text == "-") return std::nullopt;
    const std::size_t digitsFrom = text.front() == '-' ? 1 : 0;
    for (std::size_t i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int value = 0;
    // The digit loop says nothing about size: with a 32-bit int "2147483647" parses, while
    // "2147483648" sets ec and gives nothing.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int DecimalText::ParseOr(std::string_view text, int fallback, std::string_view what) {
    if (auto v = Parse(text)) return *v;
    Log::Warning(std::string(what) + " " + Log::Quote(text) + " is not a decimal integer; using " +
                 std::to_string(fallback));
    return fallback;
}

}   // namespace br
