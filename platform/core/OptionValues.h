#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace br {

// Reads option values within a range. Each returns an empty text when the value was taken,
// else "expected WHAT from MIN to MAX, got 'TEXT'", so every tool words a bad value alike.
class OptionValues {
public:
    // A whole number, written in decimal digits only.
    static std::string Whole(std::string_view text, std::uint64_t min, std::uint64_t max, std::string_view what,
                             std::uint64_t& out);
    template <class T> static std::string Whole(std::string_view text, T min, T max, std::string_view what, T& out) {
        std::uint64_t v = 0;
        std::string error = Whole(text, static_cast<std::uint64_t>(min), static_cast<std::uint64_t>(max), what, v);
        if (error.empty()) out = static_cast<T>(v);
        return error;
    }
    // A finite decimal number (fractions and exponents allowed). With `aboveMin` the minimum
    // itself is refused.
    static std::string Number(std::string_view text, double min, double max, std::string_view what, double& out,
                              bool aboveMin = false);
    // "A-B" or a single "A": whole numbers from min to max, A <= B.
    static std::string WholeRange(std::string_view text, std::uint64_t min, std::uint64_t max, std::string_view what,
                                  std::uint64_t& first, std::uint64_t& last);

    // A number as a person writes it: 3, 2.5, 100000000.
    static std::string Format(double value);
    // `text` in quotes, cut short when long, for messages about a bad value.
    static std::string Quote(std::string_view text);
};

}   // namespace br
