/*
 * Pins how Log::Quote shortens what it quotes: up to 200 bytes appear whole, a longer value is cut
 * and followed by its full length.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace br {
namespace {

TEST(LogQuote, ShortValuesAreQuotedWholeAndLongOnesCutWithTheirLength) {
    struct Case {
        std::string value;
        std::string quoted;
    };
    const std::string long200(200, 'x');
    // The length given is that of the uncut value: in the last row 199 + 2 + 4 = 205 bytes, of
    // which 199 are shown.
    const Case cases[] = {
        {"", "\"\""},
        {"12a", "\"12a\""},
        {long200, "\"" + long200 + "\""},
        {std::string(201, 'y'), "\"" + std::string(200, 'y') + "...\" (201 bytes)"},
        {std::string(10'000'000, '9'), "\"" + std::string(200, '9') + "...\" (10000000 bytes)"},
        // An "é" (two bytes) across the cut is left out whole, not split.
        {std::string(199, 'a') + "\xc3\xa9" + "tail", "\"" + std::string(199, 'a') + "...\" (205 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.value), c.quoted) << c.value.size();
}

}   // namespace
}   // namespace br
