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
// The defaults let racers (capsule radius ~0.35, height ~1.6; agents keep 0.3, rounded up to
// 0.4 by the 0.2 cells, from walls and drops) walk floors, smooth ramps up to 45 degrees,
// bridges wider than 1 m (1.2 m and up), and stairs whose every rise is at most agentClimb (0.4). A ladder
// is walkable when its rung colliders form such a staircase: rungs at least two cells (0.4)
// deep may rise up to 0.4 each; shallower rungs (0.3 deep, say) at most half of that (0.2),
// since a rung between a drop and a rise greater than the climb is taken for a ledge. A
// steeper ladder, or a gap, needs a NavLink from its foot to its top.
//
// Building again over unchanged colliders and links (a racer off the mesh asks for it during
// play) keeps the mesh it has, or reinstalls the last one built, without running Recast.
// When only some changed, only the tiles they reach into are built again.
class NavMeshSurface : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    float agentRadius = NavBuildSettings{}.agentRadius;
    float agentHeight = NavBuildSettings{}.agentHeight;
    float agentClimb = NavBuildSettings{}.agentClimb;         // highest step walked up
    float agentMaxSlope = NavBuildSettings{}.agentMaxSlope;   // degrees
    float cellSize = NavBuildSettings{}.cellSize;
    float cellHeight = NavBuildSettings{}.cellHeight;
    NavPartition partition = NavBuildSettings{}.partition;
    bool detailMesh = NavBuildSettings{}.detailMesh;
    int tileSize = NavBuildSettings{}.tileSize;   // cells; 0: one tile
    bool collectChildrenOnly = false;
    // Threads the tiles are built on (0: as the machine allows); the mesh is the same on any.
    int buildThreads = 0;

    // Builds one mesh over the current colliders and links and makes it the scene's mesh.
    // On failure the surface's previous mesh is dropped (it no longer matches the scene)
    // and the reason is in LastError().
    bool BuildNavMesh();
    // The same over given world-space triangles (three indices each) and links.
    bool BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const std::vector<NavLinkSpec>& links = {});
    // BuildNavMesh spread over calls, for a level load that must not stall a frame: the start
    // collects the colliders and links (as they are now) and plans the tiles; each Continue
    // builds at least one more tile, and more while they fit in `cells` heightfield columns
    // (NavMeshBuildJob::Run), and once none is left installs the mesh. The mesh is byte for
    // byte the one BuildNavMesh makes. True when no build is under way (done, reused or
    // failed: HasData and LastError tell). BuildNavMesh or RemoveData drop one under way.
    void StartBuildNavMesh();
    bool ContinueBuild(long cells);
    bool Building() const { return _job.Started(); }
    int TilesLeft() const { return _job.TilesLeft(); }
    // What BuildNavMesh would build from: axis-aligned box colliders as boxes, the other
    // colliders as triangles.
    void CollectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices, std::vector<NavBox>& boxes,
                         std::vector<NavLinkSpec>& links) const;
    void RemoveData();
    bool HasData() const;

    NavBuildSettings Settings() const;
    int TriangleCount() const { return _triangleCount; }   // input of the last build
    int BoxCount() const { return _boxCount; }
    int PolygonCount() const { return _polygonCount; }
    int LinkCount() const { return _linkCount; }           // links connected in the last build
    int TileCount() const { return _tileCount; }           // tiles of the last build, and of
    int ReusedTileCount() const { return _reusedTiles; }   // those, the ones copied unchanged
    double LastBuildMs() const { return _lastBuildMs; }
    // The last build found the same input as the one before and skipped Recast.
    bool LastBuildReused() const { return _lastBuildReused; }
    const std::string& LastError() const { return _lastError; }

private:
    bool Install(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const std::vector<NavBox>& boxes,
                 const std::vector<NavLinkSpec>& links);
    // The last mesh, when built from the same input: installed again (true) without Recast.
    bool Reuse(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const std::vector<NavBox>& boxes,
               const std::vector<NavLinkSpec>& links);
    void Refuse(const std::string& error);
    bool Accept(NavMeshBlob blob, const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links,
                const NavBuildSettings& settings);

    NavWorld* _world = nullptr;
    // The input and result of the last successful build, to skip building the same again.
    std::vector<Vec3> _builtVertices;
    std::vector<int> _builtIndices;
    std::vector<NavBox> _builtBoxes;
    std::vector<NavLinkSpec> _builtLinks;
    NavBuildSettings _builtSettings;
    NavMeshBlob _built;
    // A build under way and its input.
    NavMeshBuildJob _job;
    NavBuildSettings _jobSettings;
    std::vector<Vec3> _pendingVertices;
    std::vector<int> _pendingIndices;
    std::vector<NavBox> _pendingBoxes;
    std::vector<NavLinkSpec> _pendingLinks;
    bool _lastBuildReused = false;
    int _triangleCount = 0;
    int _boxCount = 0;
    int _polygonCount = 0;
    int _linkCount = 0;
    int _tileCount = 0;
    int _reusedTiles = 0;
    double _lastBuildMs = 0.0;
    std::string _lastError;
};

}   // namespace br
