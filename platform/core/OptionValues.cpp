/*
 * Turns the text of a command-line value into a number and words the error when it does not fit.
 * Each reader parses into a local first, checks the form and the range together, and writes the
 * caller's output only on success, so a refused value leaves the old setting in place. The error
 * texts share Format for the limits and Quote for the offending text.
 */
#include "platform/core/OptionValues.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace br {
namespace {

// The first character must be a digit, which refuses empty text, signs and leading spaces.
// from_chars reports a number too big for 64 bits through ec, and ptr short of the end means
// trailing characters, as in "12x".
bool ReadWhole(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}   // namespace

std::string OptionValues::Whole(std::string_view text, std::uint64_t min, std::uint64_t max, std::string_view what,
                                std::uint64_t& out) {
    std::uint64_t v = 0;
    if (!ReadWhole(text, v) || v < min || v > max)
        return "expected " + std::string(what) + " from " + std::to_string(min) + " to " + std::to_string(max) +
            ", got " + Quote(text);
    out = v;
    return {};
}

std::string OptionValues::Number(std::string_view text, double min, double max, std::string_view what, double& out,
                                 bool aboveMin) {
    double v = 0.0;
    const bool read = ParseDouble(text, v);
    const bool inRange = aboveMin ? v > min : v >= min;
    // The finite test is needed because infinity could pass an infinite maximum.
    if (!read || !std::isfinite(v) || !inRange || v > max) {
        const std::string range = aboveMin ? " above " + Format(min) + " and up to " + Format(max)
                                           : " from " + Format(min) + " to " + Format(max);
        return "expected " + std::string(what) + range + ", got " + Quote(text);
    }
    out = v;
    return {};
}

std::string OptionValues::WholeRange(std::string_view text, std::uint64_t min, std::uint64_t max, std::string_view what,
                                     std::uint64_t& first, std::uint64_t& last) {
    std::uint64_t a = 0, b = 0;
    // The first dash splits the text: "3-7" gives a = 3 and b = 7, and "5" gives 5 for both. "-5"
    // and "3-" fail because one side is empty.
    const std::size_t dash = text.find('-');
    const bool read = dash == std::string_view::npos
        ? ReadWhole(text, a) && (b = a, true)
        : ReadWhole(text.substr(0, dash), a) && ReadWhole(text.substr(dash + 1), b);
    // With a <= b required, testing a against min and b against max bounds both ends.
    if (!read || a < min || b > max || a > b)
        return "expected " + std::string(what) + " A-B (or one number) from " + std::to_string(min) + " to " +
            std::to_string(max) + " with A <= B, got " + Quote(text);
    first = a;
    last = b;
    return {};
}

std::string OptionValues::Format(double value) {
    char buffer[32];
    // Fifteen significant digits hide binary rounding, so 0.1 prints as 0.1, and %g drops trailing
    // zeros. The longest result, with sign, point and exponent, fits well within 32 characters.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::string OptionValues::Quote(std::string_view text) {
    // A long value is quoted in part: enough to see what it was.
    constexpr std::size_t kQuoted = 60;
    // Appended piece by piece: GCC 12 at -O3 sees an overlapping copy in "'" + text.
    std::string out(1, '\'');
    out.append(Log::Shorten(text, kQuoted));
    out.push_back('\'');
    return out;
}

}   // namespace br
