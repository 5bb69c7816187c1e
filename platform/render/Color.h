/*
 * A plain float colour value with conversions from bytes, hex text and vectors, plus blending and
 * comparison. FromHex parses into bytes and hands them to FromBytes, so both scale 255 to 1.
 * Arithmetic does not clamp its results; only the blend factor of Lerp is limited.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/MathUtil.h"

namespace br {

// An RGBA colour, components in [0, 1] (not enforced: blends may overshoot on purpose).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex) {
        // Removes one '#' only; a second one fails as a digit or by length.
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255, so the six-digit form comes out opaque.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        // The length is 6 or 8 here, so each pair is complete. "#FF8000" gives the bytes 255, 128,
        // 0 and the default 255: for "80", v goes from 8 to 8 * 16 + 0 = 128.
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            int v = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                const char c = hex[k];
                const int d = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f'         ? c - 'a' + 10
                    : c >= 'A' && c <= 'F'         ? c - 'A' + 10
                                                   : -1;
                if (d < 0) return std::nullopt;
                v = v * 16 + d;
            }
            bytes[i / 2] = static_cast<std::uint8_t>(v);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }

    // Component-wise blend, t limited to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Each component, alpha included, may differ by up to eps on its own; use this after
    // arithmetic, where the exact operator== can fail on rounding.
    bool ApproxEquals(const Color& o, float eps = 1e-5f) const {
        return std::abs(r - o.r) <= eps && std::abs(g - o.g) <= eps && std::abs(b - o.b) <= eps &&
            std::abs(a - o.a) <= eps;
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    // Scales alpha too, so halving opaque white gives half-transparent grey. Use WithAlpha
    // afterwards to keep the opacity.
    friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
};

}   // namespace br
