#pragma once
#include "platform/core/MathUtil.h"
#include "platform/render/gl/RenderStats.h"

namespace br {

// The game is a portrait phone game: it is drawn in the largest rectangle of the reference
// shape that fits the window, centred, with bars on the two other sides.
struct Letterbox {
    // [Limits: aspect > 0 (width over height)]
    static PixelRect Fit(int windowWidth, int windowHeight, float aspect);
    // A window point (top-left origin, y down, in drawable pixels) as a point of the rectangle
    // (bottom-left origin, y up); outside points are not clamped.
    static Vec2 ToViewport(const PixelRect& viewport, int windowHeight, const Vec2& windowPoint);
};

}   // namespace br
