#pragma once
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/navigation/NavPath.h"

namespace br {

class Scene;

// Questions about a scene's navigation mesh, for bots and level checks. All answer "no"
// when the scene has no mesh.
class NavMesh {
public:
    static bool HasMesh(const Scene& scene);
    // The mesh point nearest `point`, if one lies within maxDistance.
    static bool SamplePosition(const Scene& scene, Vec3 point, float maxDistance, Vec3& out);
    // Corners of the shortest path over the mesh and its links, from the start to the goal
    // (or to the reachable point nearest the goal, when the status is Partial). Both ends
    // are snapped to the mesh within snapDistance.
    static NavPathStatus CalculatePath(const Scene& scene, Vec3 from, Vec3 to, std::vector<Vec3>& corners,
                                       float snapDistance = 1.0f);
    // A complete path exists between the two points.
    static bool IsReachable(const Scene& scene, Vec3 from, Vec3 to, float snapDistance = 1.0f);
    // Sum of the straight pieces between corners.
    static float PathLength(const std::vector<Vec3>& corners);
};

}   // namespace br
