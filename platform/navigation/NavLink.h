#pragma once
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

// An off-mesh connection the next navigation build includes while the link is active and
// enabled: trampolines and fans. Its ends are offsets from the object's position, taken as
// they are (not turned or scaled with the object), so the player's jump to position +
// endPoint and an opponent crossing the link land on the same point. Each end must lie
// within `radius` horizontally and the surface's agentClimb vertically of walkable mesh.
class NavLink : public Component {
public:
    Vec3 startPoint{0.0f};
    Vec3 endPoint{0.0f, 0.0f, 1.0f};
    bool bidirectional = false;
    float radius = 0.5f;

    Vec3 WorldStart() const;
    Vec3 WorldEnd() const;
};

}   // namespace br
