/*
 * Passes mesh queries to the scene's NavWorld, looked up afresh on each call. Without one they
 * give false or Invalid; PathLength works on corners alone.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace br {

bool NavMesh::HasMesh(const Scene& scene) {
    const NavWorld* world = scene.GetSystem<NavWorld>();
    return world && world->HasMesh();
}

bool NavMesh::SamplePosition(const Scene& scene, Vec3 point, float maxDistance, Vec3& out) {
    const NavWorld* world = scene.GetSystem<NavWorld>();
    return world && world->SamplePosition(point, maxDistance, out);
}

NavPathStatus NavMesh::CalculatePath(const Scene& scene, Vec3 from, Vec3 to, std::vector<Vec3>& corners,
                                     float snapDistance) {
    // Cleared before the lookup, so a scene without a NavWorld leaves no corners from an earlier
    // call.
    corners.clear();
    const NavWorld* world = scene.GetSystem<NavWorld>();
    return world ? world->CalculatePath(from, to, corners, snapDistance) : NavPathStatus::Invalid;
}

bool NavMesh::IsReachable(const Scene& scene, Vec3 from, Vec3 to, float snapDistance) {
    std::vector<Vec3> corners;
    // Partial counts as unreachable.
    return CalculatePath(scene, from, to, corners, snapDistance) == NavPathStatus::Complete;
}

float NavMesh::PathLength(const std::vector<Vec3>& corners) {
    float sum = 0.0f;
    // Starting at 1 leaves empty and single-corner lists at 0; (0,0,0), (3,0,0), (3,0,4) give 3 +
    // 4 = 7.
    for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

}   // namespace br
