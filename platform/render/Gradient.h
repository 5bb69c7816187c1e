#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "platform/render/Color.h"

namespace br {

struct GradientColorKey {
    Color color;
    float time = 0.0f;   // [0, 1]
};
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;   // [0, 1]
};

// A colour along [0, 1]: colour keys and alpha keys, each blended linearly between
// neighbours and held beyond the first and last key. Keys live inline (at most kMaxKeys of
// each), so setting a gradient every frame allocates nothing.
class Gradient {
public:
    static constexpr std::size_t kMaxKeys = 8;

    Gradient();   // white, opaque
    Gradient(std::initializer_list<GradientColorKey> colorKeys, std::initializer_list<GradientAlphaKey> alphaKeys);
    static Gradient TwoColor(const Color& start, const Color& end);

    // Keys beyond kMaxKeys are dropped; the rest are kept sorted by time.
    void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
    std::span<const GradientColorKey> ColorKeys() const { return {_colors.data(), _colorCount}; }
    std::span<const GradientAlphaKey> AlphaKeys() const { return {_alphas.data(), _alphaCount}; }

    Color Evaluate(float time) const;

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::array<GradientColorKey, kMaxKeys> _colors{};
    std::array<GradientAlphaKey, kMaxKeys> _alphas{};
    std::size_t _colorCount = 0;
    std::size_t _alphaCount = 0;
};

}   // namespace br
