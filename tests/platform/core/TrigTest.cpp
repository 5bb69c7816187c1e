/*
 * Holds the trigonometric functions to exact bits in three ways: a table of known results, a sweep
 * against the long double functions, and a lookup of the C library's names at run time. Results
 * are compared through SameFloat, since == would take -0 for +0 and reject a NaN that was
 * expected. Small wrappers give the functions one common signature, so that a single pointer type
 * serves both tables.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <string>

#include "platform/core/Trig.h"

namespace br {
namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Same value, or both NaN; -0 and +0 differ.
::testing::AssertionResult SameFloat(float got, float want) {
    // NaN has many bit patterns, so it is tested apart; for other values equal bits are the
    // strictest test.
    if ((std::isnan(got) && std::isnan(want)) || Bits(got) == Bits(want)) return ::testing::AssertionSuccess();
    char text[96];
    // %a prints the exact value in hexadecimal, so neighbouring floats, which could look alike in
    // short decimal form, read differently.
    std::snprintf(text, sizeof text, "got %a, want %a", static_cast<double>(got), static_cast<double>(want));
    return ::testing::AssertionFailure() << text;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The float nearest to pi lies slightly above it, which is why the table expects a tiny negative
// sine for kPi and not zero. The same holds for the cosine of kHalfPi, at half the size.
constexpr float kPi = 0x1.921fb6p+1f;
constexpr float kHalfPi = 0x1.921fb6p+0f;

struct Case {
    const char* name;
    // Takes two arguments for the sake of Atan2; the wrappers of the other functions drop the
    // second.
    float (*fn)(float, float);
    float y, x;   // x unused by one-argument functions
    float want;
};

float Sin(float a, float) { return trig::Sin(a); }
float Cos(float a, float) { return trig::Cos(a); }
float Tan(float a, float) { return trig::Tan(a); }
float Asin(float a, float) { return trig::Asin(a); }
float Acos(float a, float) { return trig::Acos(a); }
float Atan(float a, float) { return trig::Atan(a); }
float Atan2(float y, float x) { return trig::Atan2(y, x); }

// Correctly rounded results (checked at 200 bits), among them angles of a race on which
// glibc 2.36 and musl returned neighbouring floats, and the C library's special values.
const Case kCases[] = {
    {"sin_rounding_case_from_a_race", Sin, 0x1.cdee18p-3f, 0, 0x1.ca05f8p-3f},
    {"sin_small_rounding_case", Sin, 0x1.800002p-10f, 0, 0x1.7ffff8p-10f},
    {"tan_rounding_case_from_a_race", Tan, 0x1.0c1524p-1f, 0, 0x1.279a74p-1f},
    {"atan2_rounding_case_from_a_race", Atan2, -0x1.5abb02p-5f, 0x1.641994p-3f, -0x1.e90496p-3f},
    {"sin_of_minus_zero_is_minus_zero", Sin, -0.0f, 0, -0.0f},
    {"sin_of_pi_is_its_remainder", Sin, kPi, 0, -0x1.777a5cp-24f},
    {"cos_of_zero_is_one", Cos, 0.0f, 0, 1.0f},
    {"cos_of_half_pi", Cos, kHalfPi, 0, -0x1.777a5cp-25f},
    {"sin_of_minus_three_quarter_turns", Sin, -3.0f * kHalfPi, 0, 1.0f},
    {"cos_of_large_angle", Cos, 1000.0f, 0, 0x1.1ff026p-1f},
    {"sin_of_infinity_is_nan", Sin, kInf, 0, kNaN},
    {"cos_of_nan_is_nan", Cos, kNaN, 0, kNaN},
    {"tan_of_minus_zero", Tan, -0.0f, 0, -0.0f},
    {"asin_of_one_is_half_pi", Asin, 1.0f, 0, kHalfPi},
    {"asin_of_minus_zero", Asin, -0.0f, 0, -0.0f},
    {"asin_beyond_one_is_nan", Asin, 1.0000001f, 0, kNaN},
    {"acos_of_one_is_zero", Acos, 1.0f, 0, 0.0f},
    {"acos_of_minus_one_is_pi", Acos, -1.0f, 0, kPi},
    {"acos_near_one", Acos, 0x1.fffffep-1f, 0, 0x1.6a09e6p-12f},
    {"acos_beyond_minus_one_is_nan", Acos, -2.0f, 0, kNaN},
    {"atan_of_infinity_is_half_pi", Atan, kInf, 0, kHalfPi},
    {"atan_of_one", Atan, -1.0f, 0, -0x1.921fb6p-1f},
    {"atan2_zero_over_plus_zero", Atan2, -0.0f, 0.0f, -0.0f},
    {"atan2_zero_over_minus_zero", Atan2, 0.0f, -0.0f, kPi},
    {"atan2_minus_zero_over_negative", Atan2, -0.0f, -1.0f, -kPi},
    {"atan2_over_zero", Atan2, -2.0f, 0.0f, -kHalfPi},
    {"atan2_infinities", Atan2, kInf, -kInf, 0x1.2d97c8p+1f},
    {"atan2_over_plus_infinity", Atan2, -1.0f, kInf, -0.0f},
    {"atan2_over_minus_infinity", Atan2, 1.0f, -kInf, kPi},
    {"atan2_of_infinity", Atan2, -kInf, 5.0f, -kHalfPi},
    {"atan2_of_nan", Atan2, 1.0f, kNaN, kNaN},
    {"atan2_third_quadrant", Atan2, -1.0f, -1.0f, -0x1.2d97c8p+1f},
};

// GoogleTest finds this by its name and argument type and prints the row's name in place of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TrigCase : public ::testing::TestWithParam<Case> {};

TEST_P(TrigCase, GivesTheCorrectlyRoundedValue) {
    const Case& c = GetParam();
    EXPECT_TRUE(SameFloat(c.fn(c.y, c.x), c.want));
}

INSTANTIATE_TEST_SUITE_P(Trig, TrigCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every 4099th float from 2^-20 to 2^14 radians, both signs, against the x87 long double
// functions rounded to float: a wrong quadrant, sign or coefficient shows at once.
TEST(Trig, AgreesWithLongDoubleOverTheGameRange) {
    // The bits of positive floats, read as whole numbers, rise with the value, so adding 4099
    // moves on by 4099 floats. The step is odd, so the lowest bits vary too. From 2^-20 to 2^14
    // there are 34 powers of two with 2^23 floats each, about 69,600 steps.
    const std::uint32_t first = Bits(0x1.0p-20f), last = Bits(0x1.0p+14f);
    int checked = 0;
    for (std::uint32_t b = first; b < last; b += 4099) {
        for (const float x : {std::bit_cast<float>(b), -std::bit_cast<float>(b)}) {
            // The conversion is exact, and the long double argument picks the long double
            // overloads below; with x itself std::sin would be the float version.
            const long double l = x;
            // An ASSERT ends the sweep at the first mismatch, where an EXPECT could report many
            // thousands.
            ASSERT_TRUE(SameFloat(trig::Sin(x), static_cast<float>(std::sin(l)))) << "sin " << x;
            ASSERT_TRUE(SameFloat(trig::Cos(x), static_cast<float>(std::cos(l)))) << "cos " << x;
            ASSERT_TRUE(SameFloat(trig::Tan(x), static_cast<float>(std::tan(l)))) << "tan " << x;
            ASSERT_TRUE(SameFloat(trig::Atan(x), static_cast<float>(std::atan(l)))) << "atan " << x;
            // x goes through atan2 once as the first argument and once as the second, with the
            // other held fixed.
            ASSERT_TRUE(SameFloat(trig::Atan2(x, 0.75f), static_cast<float>(std::atan2(l, 0.75L)))) << "atan2 " << x;
            ASSERT_TRUE(SameFloat(trig::Atan2(-0.75f, x), static_cast<float>(std::atan2(-0.75L, l)))) << "atan2 " << x;
            float s = 0.0f, c = 0.0f;
            trig::SinCos(x, s, c);
            ASSERT_TRUE(SameFloat(s, trig::Sin(x)) && SameFloat(c, trig::Cos(x))) << "sincos " << x;
            // Beyond 1 the arc sine and arc cosine have no real result, so the sweep tries them
            // only up to there.
            if (std::fabs(x) <= 1.0f) {
                ASSERT_TRUE(SameFloat(trig::Asin(x), static_cast<float>(std::asin(l)))) << "asin " << x;
                ASSERT_TRUE(SameFloat(trig::Acos(x), static_cast<float>(std::acos(l)))) << "acos " << x;
            }
            ++checked;
        }
    }
    // Both signs make about 139,000 checks; the bound catches a loop that ends early or does not
    // run.
    EXPECT_GT(checked, 100000);
}

// The C library's names lead to these functions, for our calls and for the dynamic linker's
// search that shared libraries (Bullet, Detour) go through.
TEST(Trig, IsTheProgramsCLibraryTrigonometry) {
    struct Named {
        const char* name;
        float (*ours)(float, float);
    };
    const Named named[] = {{"sinf", Sin},   {"cosf", Cos},   {"tanf", Tan},    {"asinf", Asin},
                           {"acosf", Acos}, {"atanf", Atan}, {"atan2f", Atan2}};
    // The angle of the table's first sine rounding case. On an easier angle a different sinf could
    // return the same float, and the comparison would show nothing.
    const float angle = 0x1.cdee18p-3f;
    for (const Named& n : named) {
        // RTLD_DEFAULT searches in the dynamic linker's own order, the program before its
        // libraries, so it finds the definition a shared library would be bound to.
        void* found = dlsym(RTLD_DEFAULT, n.name);
        ASSERT_NE(found, nullptr) << n.name;
        float got;
        // A function may be called only through a pointer of its real type, so atan2f, the one
        // with two arguments, gets a cast of its own.
        if (std::string(n.name) == "atan2f")
            got = reinterpret_cast<float (*)(float, float)>(found)(angle, 0.5f);
        else
            got = reinterpret_cast<float (*)(float)>(found)(angle);
        // The extra 0.5 matters to Atan2 alone; the other wrappers ignore it.
        EXPECT_TRUE(SameFloat(got, n.ours(angle, 0.5f))) << n.name;
    }
    // sincosf returns nothing and writes through two pointers, so it does not fit the table above
    // and is checked by itself.
    void* sincos = dlsym(RTLD_DEFAULT, "sincosf");
    ASSERT_NE(sincos, nullptr);
    float s = 0.0f, c = 0.0f;
    reinterpret_cast<void (*)(float, float*, float*)>(sincos)(angle, &s, &c);
    EXPECT_TRUE(SameFloat(s, trig::Sin(angle)));
    EXPECT_TRUE(SameFloat(c, trig::Cos(angle)));
}

}   // namespace
}   // namespace br
