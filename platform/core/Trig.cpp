#include "platform/core/Trig.h"

#include <cmath>
#include <limits>

// Compiled with -ffp-contract=off (platform/CMakeLists.txt): a fused multiply-add would round
// differently from the separate operations on a machine that has one.

namespace br::trig {
namespace {

// pi/2 in three pieces of 33 bits: k times the first two is exact for |k| < 2^20.
constexpr double kPio2a = 0x1.921fb544p+0;
constexpr double kPio2b = 0x1.0b4611a6p-34;
constexpr double kPio2c = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;

struct Reduced {
    double r;   // in [-pi/4, pi/4] (a little more for huge x)
    int quadrant;
};

Reduced Reduce(float x) {
    const double d = x;
    const double t = d * kTwoOverPi;
    // Adding and taking away 1.5 * 2^52 rounds to the nearest whole number, faster than floor.
    const double k = std::fabs(t) < 0x1p51 ? (t + 0x1.8p52) - 0x1.8p52 : std::floor(t + 0.5);
    Reduced out;
    out.r = ((d - k * kPio2a) - k * kPio2b) - k * kPio2c;
    // Past 2^62 every double is a multiple of 4.
    out.quadrant = std::fabs(k) < 0x1p62 ? static_cast<int>(static_cast<long long>(k) & 3) : 0;
    return out;
}

// Taylor series, truncated where the next term is below 2^-58 of the result on [-pi/4, pi/4].
double SinPoly(double r) {
    const double z = r * r;
    const double p = -0x1.5555555555555p-3 +
        z *
            (0x1.1111111111111p-7 +
             z *
                 (-0x1.a01a01a01a01ap-13 +
                  z *
                      (0x1.71de3a556c734p-19 +
                       z *
                           (-0x1.ae64567f544e4p-26 +
                            z * (0x1.6124613a86d09p-33 + z * (-0x1.ae7f3e733b81fp-41 + z * 0x1.952c77030ad4ap-49))))));
    return r + r * z * p;
}

double CosPoly(double r) {
    const double z = r * r;
    const double p = -0x1.0p-1 +
        z *
            (0x1.5555555555555p-5 +
             z *
                 (-0x1.6c16c16c16c17p-10 +
                  z *
                      (0x1.a01a01a01a01ap-16 +
                       z *
                           (-0x1.27e4fb7789f5cp-22 +
                            z * (0x1.1eed8eff8d898p-29 + z * (-0x1.93974a8c07c9dp-37 + z * 0x1.ae7f3e733b81fp-45))))));
    return 1.0 + z * p;
}

// atan on |t| <= tan(pi/16).
double AtanPoly(double t) {
    const double z = t * t;
    const double p = -0x1.5555555555555p-2 +
        z *
            (0x1.999999999999ap-3 +
             z *
                 (-0x1.2492492492492p-3 +
                  z *
                      (0x1.c71c71c71c71cp-4 +
                       z *
                           (-0x1.745d1745d1746p-4 +
                            z *
                                (0x1.3b13b13b13b14p-4 +
                                 z *
                                     (-0x1.1111111111111p-4 +
                                      z *
                                          (0x1.e1e1e1e1e1e1ep-5 +
                                           z *
                                               (-0x1.af286bca1af28p-5 +
                                                z *
                                                    (0x1.8618618618618p-5 +
                                                     z * (-0x1.642c8590b2164p-5 + z * 0x1.47ae147ae147bp-5))))))))));
    return t + t * z * p;
}

// atan of u >= 0 (finite or infinite): atan(u) = atan(c) + atan((u - c) / (1 + u c)) around
// c = tan(pi/8) and c = 1, and pi/2 - atan(1/u) above 1.
double AtanPositive(double u) {
    if (u > 1.0) return kPio2Hi - (AtanPositive(1.0 / u) - kPio2Lo);
    if (u <= 0.198912367379658) return AtanPoly(u);
    if (u <= 0.6681786379192989) {
        constexpr double c = 0x1.a827999fcef32p-2;
        constexpr double atanHi = 0x1.921fb54442d18p-2, atanLo = 0x1.c398861b78b55p-59;
        return atanHi + (AtanPoly((u - c) / (1.0 + u * c)) + atanLo);
    }
    constexpr double atanHi = 0x1.921fb54442d18p-1, atanLo = 0x1.1a62633145c07p-55;
    return atanHi + (AtanPoly((u - 1.0) / (1.0 + u)) + atanLo);
}

// The C library's atan2 for doubles that come from floats, signs and special values included.
double Atan2d(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (y == 0.0) return (x > 0.0 || (x == 0.0 && !std::signbit(x))) ? y : std::copysign(kPiHi, y);
    if (x == 0.0) return std::copysign(kPio2Hi, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0.0 ? kPio2Hi / 2.0 : 3.0 * kPio2Hi / 2.0, y);
        return x > 0.0 ? std::copysign(0.0, y) : std::copysign(kPiHi, y);
    }
    if (std::isinf(y)) return std::copysign(kPio2Hi, y);
    // Floats give a ratio within 2^-277..2^277: no overflow or underflow in double.
    double a = AtanPositive(std::fabs(y) / std::fabs(x));
    if (x < 0.0) a = kPiHi - (a - kPiLo);
    return std::copysign(a, y);
}

// sin(r + quadrant * pi/2); cos is the quadrant after sin's.
float SinInQuadrant(double r, int quadrant) {
    switch (quadrant & 3) {
    case 0: return static_cast<float>(SinPoly(r));
    case 1: return static_cast<float>(CosPoly(r));
    case 2: return static_cast<float>(-SinPoly(r));
    default: return static_cast<float>(-CosPoly(r));
    }
}

// sqrt(1 - d^2), the other leg for asin and acos: (1 - d)(1 + d) is exact in double for a
// float d.
double OtherLeg(double d) { return std::sqrt((1.0 - d) * (1.0 + d)); }

float NotANumber() { return std::numeric_limits<float>::quiet_NaN(); }

}   // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0.0f) return x;   // the series would turn -0 into +0
    const Reduced v = Reduce(x);
    return SinInQuadrant(v.r, v.quadrant);
}

float Cos(float x) {
    if (!std::isfinite(x)) return x - x;
    const Reduced v = Reduce(x);
    return SinInQuadrant(v.r, v.quadrant + 1);
}

void SinCos(float x, float& sine, float& cosine) {
    // The same arithmetic as Sin and Cos: a compiler may turn a Sin and a Cos of one angle
    // into this call.
    sine = Sin(x);
    cosine = Cos(x);
}

float Tan(float x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0.0f) return x;
    const Reduced v = Reduce(x);
    const double s = SinPoly(v.r), c = CosPoly(v.r);
    return static_cast<float>((v.quadrant & 1) ? -c / s : s / c);
}

float Asin(float x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1.0f) return NotANumber();
    return static_cast<float>(Atan2d(x, OtherLeg(x)));
}

float Acos(float x) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) > 1.0f) return NotANumber();
    return static_cast<float>(Atan2d(OtherLeg(x), x));
}

float Atan(float x) {
    if (std::isnan(x)) return x;
    return static_cast<float>(std::copysign(AtanPositive(std::fabs(static_cast<double>(x))), static_cast<double>(x)));
}

float Atan2(float y, float x) { return static_cast<float>(Atan2d(y, x)); }

}   // namespace br::trig
