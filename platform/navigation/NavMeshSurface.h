#pragma once
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/scene/Component.h"

namespace br {

class NavWorld;

// Builds the scene's navigation mesh over the solid static colliders (solid, no Rigidbody
// on their object or above it, active and enabled) of the whole scene, or only of its own
// object's subtree with collectChildrenOnly, and the active NavLinks of the same scope.
// Colliders of objects that carry a NavAgent are left out.
//
// The defaults let racers (capsule radius ~0.35, height ~1.6) walk floors, smooth ramps up
// to 45 degrees and stairs whose every rise is at most agentClimb (0.4), however steep the
// flight as a whole: a ladder whose rung colliders form such a staircase is walkable. A
// steeper ladder or a gap needs a NavLink from its foot to its top. Passages narrower than
// twice agentRadius are cut from the mesh.
class NavMeshSurface : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    float agentRadius = 0.3f;
    float agentHeight = 1.6f;
    float agentClimb = 0.4f;      // highest step walked up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    bool collectChildrenOnly = false;
    NavPartition partition = NavPartition::Layers;

    // Builds one mesh over the current colliders and links and makes it the scene's mesh.
    // On failure the surface's previous mesh is dropped (it no longer matches the scene)
    // and the reason is in LastError().
    bool BuildNavMesh();
    // The same over given world-space triangles (three indices each) and links.
    bool BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const std::vector<NavLinkSpec>& links = {});
    // What BuildNavMesh would build from.
    void CollectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices,
                         std::vector<NavLinkSpec>& links) const;
    void RemoveData();
    bool HasData() const;

    NavBuildSettings Settings() const;
    int TriangleCount() const { return _triangleCount; }   // input of the last build
    int PolygonCount() const { return _polygonCount; }
    int LinkCount() const { return _linkCount; }           // links connected in the last build
    double LastBuildMs() const { return _lastBuildMs; }
    const std::string& LastError() const { return _lastError; }

private:
    bool Install(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                 const std::vector<NavLinkSpec>& links);

    NavWorld* _world = nullptr;
    int _triangleCount = 0;
    int _polygonCount = 0;
    int _linkCount = 0;
    double _lastBuildMs = 0.0;
    std::string _lastError;
};

} // namespace br
