/*
 * Shades colours by scaling each channel's distance from black or white; alpha moves toward 1 in
 * both directions.
 */
#include "game/appearance/Extensions.h"

#include <algorithm>

namespace br {

namespace {
float KeepOf(float value) { return std::clamp(1.0f - value, 0.0f, 1.0f); }
// Keeps the fraction t of the distance to 1: c = 0.2 with t = 0.75 gives -0.8 * 0.75 + 1 = 0.4.
float TowardOne(float c, float t) { return (c - 1.0f) * t + 1.0f; }
}   // namespace

Color Extensions::Darker(const Color& color, float value) {
    const float t = KeepOf(value);
    return {color.r * t, color.g * t, color.b * t, TowardOne(color.a, t)};
}

Color Extensions::Brighter(const Color& color, float value) {
    const float t = KeepOf(value);
    return {TowardOne(color.r, t), TowardOne(color.g, t), TowardOne(color.b, t), TowardOne(color.a, t)};
}

}   // namespace br
