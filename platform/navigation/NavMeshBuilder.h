#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"

namespace br {

// How the walkable area is cut into regions before polygons are made. Watershed gives the
// roundest polygons and costs a distance field (about twice the build time on a level);
// monotone is the fastest and makes longer, thinner polygons, which paths do not mind.
enum class NavPartition { Watershed, Monotone };

// Agent size and voxel resolution of one build, in world units and degrees.
struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.6f;
    float agentClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.05f;
    NavPartition partition = NavPartition::Monotone;
    // Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 0.35f;
    // Heights sampled finer than the polygons, for bumpy ground. Levels are flat floors and
    // straight ramps, where the polygons are as close (0.05 on average) and the detail mesh
    // costs a sixth of the build.
    bool detailMesh = false;
    // Side of a square tile, in cells. Only tiles with geometry are built, so the empty air
    // between a level's stages costs nothing; 0 builds one tile over everything.
    int tileSize = 192;

    bool operator==(const NavBuildSettings&) const = default;
};

// An off-mesh connection in world space. Its end points must lie within `radius`
// horizontally and the agent climb vertically of walkable surface to connect.
struct NavLinkSpec {
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    float radius = 0.5f;
    bool bidirectional = false;
    std::uint32_t userId = 0;

    bool operator==(const NavLinkSpec&) const = default;
};

// A solid axis-aligned box in world space (most level geometry). Filled column by column,
// far cheaper than rasterising its twelve triangles.
struct NavBox {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool operator==(const NavBox&) const = default;
};

// A finished mesh of one or more tiles on a square grid, ready for the runtime. Owns
// Detour's allocations.
class NavMeshBlob {
public:
    NavMeshBlob() = default;
    ~NavMeshBlob();
    NavMeshBlob(NavMeshBlob&& other) noexcept;
    NavMeshBlob& operator=(NavMeshBlob&& other) noexcept;
    NavMeshBlob(const NavMeshBlob&) = delete;
    NavMeshBlob& operator=(const NavMeshBlob&) = delete;

    bool Empty() const { return _tiles.empty(); }
    int TileCount() const { return static_cast<int>(_tiles.size()); }
    int TileBytes(int tile) const { return _tiles[static_cast<std::size_t>(tile)].size; }
    const unsigned char* TileData(int tile) const { return _tiles[static_cast<std::size_t>(tile)].data; }
    int Size() const;   // bytes over all tiles
    // Hands a tile's bytes over (the receiver frees them with Detour's allocator).
    unsigned char* ReleaseTile(int tile);
    NavMeshBlob Clone() const;
    // Tiles of the build taken over unchanged from the previous mesh instead of built.
    int ReusedTileCount() const { return _reusedTiles; }

    int polygonCount = 0;
    int linkCount = 0;   // off-mesh connections that made it into the tiles
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    // The tile grid: corner of tile (0, 0), side of a tile, and the capacities the runtime
    // sizes its references for.
    Vec3 tileOrigin{0.0f};
    float tileWidth = 0.0f;
    int maxTiles = 0;
    int maxPolysPerTile = 0;

    // One tile of the grid as the builder keeps it.
    struct Tile {
        unsigned char* data = nullptr;   // null: nothing walkable came out of the tile
        int size = 0;
        int x = 0, z = 0;
        std::uint64_t input = 0;   // digest of everything the tile was built from
    };

private:
    friend class NavMeshBuilder;
    friend class NavMeshBuildJob;
    void Reset();
    std::vector<Tile> _tiles;        // the tiles with polygons, for the runtime
    std::vector<Tile> _emptyTiles;   // the rest that were built, to skip them next time
    std::uint64_t _grid = 0;         // digest of the grid and settings the tiles fit
    int _reusedTiles = 0;
};

// The Recast pipeline, tile by tile: voxelise boxes and triangles, filter for the agent,
// partition, build polygons and the detail mesh, and pack Detour tiles with the off-mesh
// connections that start in them.
class NavMeshBuilder {
public:
    // `indices` holds three vertex indices per triangle. Returns false with a reason in
    // `error` when nothing walkable comes out or an input is out of range. Tiles whose input
    // is the same as in `previous` (a mesh built on the same grid) are copied from it.
    // Tiles are built on up to `threads` threads (0: as many as the machine has, up to four);
    // the mesh is the same, byte for byte, on any number.
    static bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                      const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links,
                      const NavBuildSettings& settings, NavMeshBlob& out, std::string& error,
                      const NavMeshBlob* previous = nullptr, int threads = 0);
};

// One build run a few tiles at a time, so that a level load spreads it over frames: Start
// checks the input and plans the tiles, each Run builds some more, Finish packs the mesh. The
// mesh is byte for byte what Build makes from the same input, however the tiles were split
// between Runs and threads. The job keeps its own copy of the input; `previous` (whose
// unchanged tiles are copied) must stay as it is until Finish.
class NavMeshBuildJob {
public:
    NavMeshBuildJob();
    ~NavMeshBuildJob();
    NavMeshBuildJob(NavMeshBuildJob&&) noexcept;
    NavMeshBuildJob& operator=(NavMeshBuildJob&&) noexcept;

    // False, with the reason, when the input cannot make a mesh (as Build would say).
    bool Start(std::vector<Vec3> vertices, std::vector<int> indices, std::vector<NavBox> boxes,
               std::vector<NavLinkSpec> links, const NavBuildSettings& settings, std::string& error,
               const NavMeshBlob* previous = nullptr);
    bool Started() const { return _plan != nullptr; }
    // Builds more tiles, largest first, on up to `threads` threads (0: as Build chooses): at
    // least one, then as many as fit in `cells` heightfield columns in all (what a tile's
    // build costs goes with its columns; 0: all that are left). True once none is left.
    bool Run(long cells, int threads = 1);
    int TilesLeft() const;
    int TilesToBuild() const;   // of this build, those not copied from `previous`
    // The mesh (building what is left first); the job is over after it.
    bool Finish(NavMeshBlob& out, std::string& error);

private:
    struct Plan;
    std::unique_ptr<Plan> _plan;
};

}   // namespace br
