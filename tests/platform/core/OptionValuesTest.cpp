/*
 * Checks the readers that turn an option's text into a number or a range, and the helper that
 * words a count. Each reader returns an error text, empty when the value was taken, which is the
 * form an option handler has to return. The error is put together from the caller's words for the
 * value, the allowed range and the refused text, shortened when that is long. The single-number
 * readers must leave their output alone on refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Counted.h"
#include "platform/core/OptionValues.h"

namespace br {
namespace {

TEST(OptionValues, WholeNumbersAreTakenOnlyInsideTheirRange) {
    struct Case {
        const char* text;
        std::uint64_t min, max;
        bool taken;
        std::uint64_t value;
    };
    const std::uint64_t most = UINT64_MAX;
    // Where the notation is the reason for refusal the range has room for the number: 1e3 would
    // fit below 10000 and 0x10 below 100. Leading zeros do not mean octal, as "007" is 7.
    const Case cases[] = {
        {"0", 0, 10, true, 0},
        {"10", 0, 10, true, 10},
        {"11", 0, 10, false, 0},
        {"0", 1, 10, false, 0},
        {"007", 0, 10, true, 7},
        {"18446744073709551615", 0, most, true, most},
        {"18446744073709551616", 0, most, false, 0},   // one past 64 bits
        {"-1", 0, 10, false, 0},
        {"+1", 0, 10, false, 0},
        {" 1", 0, 10, false, 0},
        {"1 ", 0, 10, false, 0},
        {"1.0", 0, 10, false, 0},
        {"1e3", 0, 10000, false, 0},
        {"", 0, 10, false, 0},
        {"0x10", 0, 100, false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 12345, so a write on refusal shows.
        std::uint64_t v = 12345;
        const std::string error = OptionValues::Whole(c.text, c.min, c.max, "a count", v);
        EXPECT_EQ(error.empty(), c.taken) << "'" << c.text << "': " << error;
        EXPECT_EQ(v, c.taken ? c.value : 12345u) << "'" << c.text << "' must not be written when refused";
    }
    // The output here is an int, and 4000000000 is beyond a 32-bit one as well as beyond the
    // range; the message still quotes the text as typed.
    int small = 0;
    EXPECT_EQ(OptionValues::Whole("4000000000", 1, 1000, "a number of races", small),
              "expected a number of races from 1 to 1000, got '4000000000'");
    EXPECT_EQ(small, 0);
}

TEST(OptionValues, NumbersAreFiniteAndInsideTheirRange) {
    struct Case {
        const char* text;
        // When set, the minimum itself is excluded: "0" is taken from 0 to 100 without it and
        // refused with it.
        bool aboveMin;
        bool taken;
        double value;
    };
    // Unlike Whole, this reader takes exponents and a leading point. "1e-400" is above zero but
    // smaller than a double can hold, and is refused.
    const Case cases[] = {
        {"0", false, true, 0.0},     {"0", true, false, 0},       {"0.5", true, true, 0.5},
        {"1e2", false, true, 100.0}, {"100", false, true, 100.0}, {"100.01", false, false, 0},
        {"1e19", false, false, 0},   {"-0.1", false, false, 0},   {"inf", false, false, 0},
        {"nan", false, false, 0},    {"1s", false, false, 0},     {"", false, false, 0},
        {".5", false, true, 0.5},    {"1e-400", true, false, 0},
    };
    for (const Case& c : cases) {
        double v = -7.0;
        const std::string error = OptionValues::Number(c.text, 0.0, 100.0, "seconds", v, c.aboveMin);
        EXPECT_EQ(error.empty(), c.taken) << "'" << c.text << "': " << error;
        EXPECT_DOUBLE_EQ(v, c.taken ? c.value : -7.0) << c.text;
    }
    double v = 0;
    // Limits are written out in full, so 1e8 appears as 100000000, and an excluded minimum changes
    // the wording from "from" to "above".
    EXPECT_EQ(OptionValues::Number("1e19", 0.0, 1e8, "a number of seconds", v),
              "expected a number of seconds from 0 to 100000000, got '1e19'");
    EXPECT_EQ(OptionValues::Number("0", 0.0, 2.5, "a limit", v, true),
              "expected a limit above 0 and up to 2.5, got '0'");
}

TEST(OptionValues, RangesReadAsFirstDashLast) {
    struct Case {
        const char* text;
        bool taken;
        std::uint64_t first, last;
    };
    // A single number is a range of one, so "7" gives 7 to 7. Both ends must be present, in order
    // and within 1 to 60.
    const Case cases[] = {
        {"1-60", true, 1, 60}, {"7", true, 7, 7},   {"5-5", true, 5, 5}, {"6-5", false, 0, 0},   {"0-3", false, 0, 0},
        {"1-61", false, 0, 0}, {"1-", false, 0, 0}, {"-3", false, 0, 0}, {"1-2-3", false, 0, 0}, {"a-b", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::uint64_t a = 0, b = 0;
        const std::string error = OptionValues::WholeRange(c.text, 1, 60, "layouts", a, b);
        EXPECT_EQ(error.empty(), c.taken) << c.text << ": " << error;
        // The ends are compared only for a taken range; on refusal this test demands nothing of
        // them.
        if (c.taken) {
            EXPECT_EQ(a, c.first) << c.text;
            EXPECT_EQ(b, c.last) << c.text;
        }
    }
}

TEST(OptionValues, ALongBadValueIsQuotedInPart) {
    const std::string huge(5000, '9');
    std::uint64_t v = 0;
    const std::string error = OptionValues::Whole(huge, 0, 10, "a count", v);
    EXPECT_LT(error.size(), 120u) << error;
    // The dots stand inside the closing quote, marking the quoted digits as incomplete.
    EXPECT_NE(error.find("...'"), std::string::npos) << error;
}

TEST(Counted, NamesTheNounInTheRightNumber) {
    struct Case {
        std::uint64_t count;
        const char* singular;
        const char* plural;
        const char* says;
    };
    // An empty plural means the singular with an s added. Zero takes the plural.
    const Case cases[] = {
        {0, "layout", "", "0 layouts"},     {1, "layout", "", "1 layout"},        {2, "layout", "", "2 layouts"},
        {1, "match", "matches", "1 match"}, {3, "match", "matches", "3 matches"},
    };
    for (const Case& c : cases) EXPECT_EQ(Counted(c.count, c.singular, c.plural), c.says);
}

}   // namespace
}   // namespace br
