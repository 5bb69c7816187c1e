#pragma once
#include <vector>

#include "platform/core/MathUtil.h"

namespace br {

class TrailRenderer;

struct ColorVertex {
    Vec3 position{0.0f};
    Vec4 color{1.0f};
};

// Turns trails into camera-facing ribbons: two vertices per point, width and colour along
// the ribbon as the trail's settings say, newest point first (0) to oldest (1).
class TrailBuilder {
public:
    // Appends triangles (three vertices each) for `trail` seen from `eye` at game time `now`.
    static void Build(const TrailRenderer& trail, const Vec3& eye, double now, std::vector<ColorVertex>& out);
};

}   // namespace br
