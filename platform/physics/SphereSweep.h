#pragma once
// Exact sphere sweeps (a ray is a sweep of radius 0) against the primitives levels are made
// of: boxes, spheres and capsules. Bullet's general casts cost about ten times as much per
// candidate; meshes and hulls still go to Bullet. Included only by the layer's .cpp files.
#include "platform/physics/PhysicsWorldImpl.h"

namespace br {

enum class SweepOutcome {
    Miss,
    Hit,            // first contact at `t` along the sweep
    StartOverlap,   // the sphere overlaps the shape before it moves
    Unsupported,    // not a primitive: ask Bullet
};

struct SweepContact {
    float t = 0.0f;     // distance along the unit direction
    btVector3 point;    // on the shape's surface
    btVector3 normal;   // of the surface there, towards the sphere
};

// Sweeps a sphere of radius r from `from` along unit `dir` for `length` against object o's
// shape. On StartOverlap, `contact.point` is the shape's point nearest the centre.
SweepOutcome SweepSphere(const btCollisionObject& o, const btVector3& from, const btVector3& dir, float length, float r,
                         SweepContact& contact);

// Whether a sphere at `center` overlaps o's shape: true/false, or Unsupported as a miss
// with `supported` false.
bool SphereOverlaps(const btCollisionObject& o, const btVector3& center, float r, bool& supported, btVector3& nearest);

}   // namespace br
