#pragma once
#include "platform/render/Color.h"

namespace br {

// Colour shading shared by outlines, fades and trails.
struct Extensions {
    // Moves `color` toward opaque black by `value` (limited to [0, 1]).
    static Color Darker(const Color& color, float value);
    // Moves `color` toward opaque white by `value` (limited to [0, 1]).
    static Color Brighter(const Color& color, float value);
};

}   // namespace br
