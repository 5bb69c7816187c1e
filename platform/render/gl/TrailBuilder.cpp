/*
 * Expands a trail into a ribbon turned towards the eye, appended to the caller's list as plain
 * triangles without indices. One pass over the points works out a left and right edge and a colour
 * for the current point, then joins them to the previous pair with two triangles. Fewer than two
 * points add nothing; n points add 6 * (n - 1) vertices.
 */
#include "platform/render/gl/TrailBuilder.h"

#include <algorithm>

#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneObject.h"

namespace br {

void TrailBuilder::Build(const TrailRenderer& trail, const Vec3& eye, double now, std::vector<ColorVertex>& out) {
    const std::size_t n = trail.PointCount();
    if (n < 2) return;
    const float life = std::max(trail.time, 1e-3f);
    auto pointAt = [&](std::size_t i) { return trail.GetPoint(i).position; };
    auto ageOf = [&](std::size_t i) {
        return std::clamp(static_cast<float>(now - trail.GetPoint(i).birth) / life, 0.0f, 1.0f);
    };
    Vec3 prevL(0.0f), prevR(0.0f);
    Vec4 prevC(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = pointAt(i);
        const Vec3 next = i + 1 < n ? pointAt(i + 1) : p;
        const Vec3 prev = i > 0 ? pointAt(i - 1) : p;
        // Using both neighbours gives adjoining segments one common edge at a bend; an end point
        // has just one neighbour to use.
        Vec3 along = next - prev;
        if (glm::length(along) < 1e-6f) along = Vec3(0.0f, 0.0f, 1.0f);
        Vec3 side = glm::cross(along, eye - p);
        const float len = glm::length(side);
        // Seen end-on the cross product vanishes, so a fixed side avoids dividing by zero.
        side = len > 1e-6f ? side / len : Vec3(1.0f, 0.0f, 0.0f);
        const float age = ageOf(i);
        const float width = trail.startWidth + (trail.endWidth - trail.startWidth) * age;
        const Vec4 c = (trail.colorGradient.Evaluate(age) * trail.material.mainColor).ToVec4();
        const Vec3 l = p - side * width * 0.5f, r = p + side * width * 0.5f;
        if (i > 0) {
            out.push_back({prevL, prevC});
            out.push_back({prevR, prevC});
            out.push_back({r, c});
            out.push_back({prevL, prevC});
            out.push_back({r, c});
            out.push_back({l, c});
        }
        prevL = l;
        prevR = r;
        prevC = c;
    }
}

}   // namespace br
