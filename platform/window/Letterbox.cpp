/*
 * Computes where the game's picture sits in a window and converts window points to that
 * rectangle's coordinates.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace br {

PixelRect Letterbox::Fit(int windowWidth, int windowHeight, float aspect) {
    // Written as a negation so that a NaN aspect is refused too.
    if (windowWidth <= 0 || windowHeight <= 0 || !(aspect > 0.0f)) return {};
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    int width = windowWidth, height = windowHeight;
    // A window too wide loses width, otherwise height: 1000 x 800 at aspect 0.5 gives 400 x 800 at
    // x = 300.
    if (w / h > aspect)
        width = std::max(1, static_cast<int>(std::lround(h * aspect)));
    else
        height = std::max(1, static_cast<int>(std::lround(w / aspect)));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

Vec2 Letterbox::ToViewport(const PixelRect& viewport, int windowHeight, const Vec2& windowPoint) {
    const float yUp = static_cast<float>(windowHeight) - windowPoint.y;
    return {windowPoint.x - static_cast<float>(viewport.x), yUp - static_cast<float>(viewport.y)};
}

}   // namespace br
