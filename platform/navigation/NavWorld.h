#pragma once
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavPath.h"
#include "platform/scene/SceneSystem.h"

namespace br {

class NavAgent;

// The scene's navigation runtime: the one navigation mesh, its queries and the crowd that
// moves every enabled NavAgent. Created on first use with scene.GetOrAddSystem<NavWorld>().
// Each frame, after the components' frame calls, the crowd advances and agents write their
// objects' positions. No heap allocation per frame once agents are in place.
class NavWorld : public SceneSystem {
public:
    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    void Frame(Scene& scene, float dt) override;

    // Replaces the mesh with a freshly built tile. Every enabled agent is placed again where
    // its object stands (an agent waiting on a link is placed at the link's end), and walks
    // on to its destination. `owner` identifies the surface that built it.
    bool InstallMesh(NavMeshBlob blob, const void* owner);
    // Drops the mesh when `owner` built it (any mesh when owner is null). Agents stay where
    // they are and report being off the mesh.
    void ClearMesh(const void* owner = nullptr);
    bool HasMesh() const;
    const void* MeshOwner() const;
    int PolygonCount() const;
    int LinkCount() const;

    // Nearest point of the mesh within maxDistance of `point`.
    bool SamplePosition(Vec3 point, float maxDistance, Vec3& out) const;
    // Corner points of the shortest path, ends snapped to the mesh within snapDistance.
    // A partial path ends at the reachable point nearest to `to`.
    NavPathStatus CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, float snapDistance) const;
    // The mesh as triangles (detail surface), for debug drawing and checks.
    void Triangulate(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    // Agents enabled and placed in the crowd.
    int AgentsOnMesh() const;

    struct Impl;

private:
    friend class NavAgent;
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    // The agent's operations that need the crowd.
    bool AgentSetDestination(NavAgent& agent, Vec3 target);
    void AgentResetPath(NavAgent& agent);
    bool AgentPathPending(const NavAgent& agent) const;
    NavPathStatus AgentPathStatus(const NavAgent& agent) const;
    float AgentRemainingDistance(const NavAgent& agent) const;
    Vec3 AgentVelocity(const NavAgent& agent) const;
    Vec3 AgentNextPosition(const NavAgent& agent) const;
    void AgentSetVelocity(NavAgent& agent, Vec3 velocity);
    void AgentCompleteLink(NavAgent& agent);
    bool AgentWarp(NavAgent& agent, Vec3 position);

    std::unique_ptr<Impl> _impl;
};

}   // namespace br
