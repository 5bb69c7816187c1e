/*
 * Runs two text-to-double readers over one table and requires the same verdict and value from
 * both. The whole text has to be a plain decimal number, and a refused text must leave the output
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/NumberText.h"

namespace br {
namespace {

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The value is not looked at when ok is false.
struct NumberCase {
    const char* name;
    const char* text;
    bool ok;
    double value;
};

// Both readers must agree: the web build reads its numbers through strtod.
class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, BothReadersGiveTheSameAnswer) {
    const NumberCase& c = GetParam();
    for (auto* parse : {&ParseDouble, &ParseDoubleByStrtod}) {
        // No row expects -123, so a write on a refused text shows.
        double v = -123.0;
        EXPECT_EQ(parse(c.text, v), c.ok) << (parse == &ParseDouble ? "ParseDouble" : "strtod");
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value);
        else
            EXPECT_EQ(v, -123.0) << "a failed read leaves the value alone";
    }
}

// strtod by itself accepts "+1", " 1", "0x10", "inf" and "nan" and stops quietly before trailing
// text, so these rows demand checks around it.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextTest,
    ::testing::Values(NumberCase{"Integer", "30", true, 30.0}, NumberCase{"Fraction", "2.5", true, 2.5},
                      NumberCase{"LeadingPoint", ".5", true, 0.5}, NumberCase{"Negative", "-0.25", true, -0.25},
                      NumberCase{"Exponent", "1e3", true, 1000.0}, NumberCase{"NegativeExponent", "-5E-1", true, -0.5},
                      NumberCase{"Empty", "", false, 0}, NumberCase{"Minus", "-", false, 0},
                      NumberCase{"Plus", "+1", false, 0}, NumberCase{"LeadingBlank", " 1", false, 0},
                      NumberCase{"TrailingBlank", "1 ", false, 0}, NumberCase{"TrailingText", "12s", false, 0},
                      NumberCase{"HalfExponent", "1e", false, 0}, NumberCase{"OnlyExponent", "e5", false, 0},
                      NumberCase{"Hexadecimal", "0x10", false, 0}, NumberCase{"Infinity", "inf", false, 0},
                      NumberCase{"NotANumber", "nan", false, 0}, NumberCase{"TooLarge", "1e400", false, 0},
                      NumberCase{"TwoMinus", "--1", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}   // namespace
}   // namespace br
