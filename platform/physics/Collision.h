#pragma once
#include "platform/core/MathUtil.h"

namespace br {

class Collider;
class SceneObject;

// One hit of a ray or sphere query.
struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;   // the collider's object (its tag tells what was hit)
    Vec3 point{0.0f};                // world point of first contact
    Vec3 normal{0.0f};               // surface normal at `point`, facing the query
    float distance = 0.0f;           // along the query direction from its origin
};

// What a component learns when one of its object's colliders starts touching another.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    SceneObject* other = nullptr;   // the other collider's object
    Vec3 point{0.0f};               // a world contact point
    Vec3 normal{0.0f};              // contact normal pointing from the other collider towards this one
    Vec3 relativeVelocity{0.0f};    // this side's velocity minus the other side's
};

}   // namespace br
