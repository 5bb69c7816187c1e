#pragma once
#include <array>
#include <cstddef>

#include "platform/core/MathUtil.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace br {

// A ribbon left behind a moving object. While emitting, each frame adds the object's position
// when it has moved at least minVertexDistance; points older than `time` seconds fade off the
// end. Colour and width run along the ribbon from its newest point (0) to its oldest (1).
// Points live in a fixed ring, so a trail allocates nothing after it is made.
class TrailRenderer : public Component {
public:
    static constexpr std::size_t kMaxPoints = 64;

    struct Point {
        Vec3 position;
        double birth;   // game time it was added
    };

    bool emitting = true;
    float time = 0.3f;   // seconds a point lives
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.05f;
    // A move longer than this in one frame is a jump (a racer put on the podium, a brick
    // taken from its pool): the ribbon starts afresh there instead of streaking across.
    float breakDistance = 3.0f;
    Gradient colorGradient;
    Material material;

    // Drops every point: the next one starts a fresh ribbon at the object.
    void Clear() { _count = 0; }
    std::size_t PointCount() const { return _count; }
    // Oldest first. [Limits: 0 <= i < PointCount()]
    const Point& GetPoint(std::size_t i) const { return _points[(_head + kMaxPoints - _count + i) % kMaxPoints]; }

    void OnFrame(float dt) override;

private:
    std::array<Point, kMaxPoints> _points{};
    std::size_t _head = 0;   // where the next point goes
    std::size_t _count = 0;
};

}   // namespace br
