#pragma once
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/physics/Collision.h"

namespace br {

class Scene;
class Collider;

// Queries over a scene's physics world. They see solid colliders and triggers as of the last
// physics step (plus anything that entered the world since); call PhysicsWorld::SyncTransforms
// to include moves made since. A scene without colliders has no hits. No heap allocation per
// query once the world is warm; the caller's hit vector keeps its capacity.
class Physics {
public:
    // Closest hit along the ray within maxDistance. `direction` need not be unit length.
    static bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        const Collider* ignore = nullptr);

    // Every collider a sphere of `radius` touches while swept from `origin` along `direction`
    // for maxDistance, one hit per collider, sorted by distance. Colliders the sphere overlaps
    // at its start are left out unless includeStartOverlaps, when they come first with
    // distance 0 and normal opposite the sweep. Returns hits.size().
    static int SphereCastAll(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                             std::vector<RaycastHit>& hits, bool includeStartOverlaps = false,
                             const Collider* ignore = nullptr);

    // Colliders overlapping a sphere; `out` is cleared and filled. Returns out.size().
    static int OverlapSphere(Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out,
                             const Collider* ignore = nullptr);
};

}   // namespace br
