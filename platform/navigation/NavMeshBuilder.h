#pragma once
#include <cstddef>
#include <cstdint>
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

// A finished single-tile mesh, ready for the runtime. Owns Detour's allocation.
class NavMeshBlob {
public:
    NavMeshBlob() = default;
    ~NavMeshBlob();
    NavMeshBlob(NavMeshBlob&& other) noexcept;
    NavMeshBlob& operator=(NavMeshBlob&& other) noexcept;
    NavMeshBlob(const NavMeshBlob&) = delete;
    NavMeshBlob& operator=(const NavMeshBlob&) = delete;

    bool Empty() const { return _data == nullptr; }
    int Size() const { return _size; }
    // Hands the bytes over (the receiver frees them with Detour's allocator).
    unsigned char* Release();
    NavMeshBlob Clone() const;

    int polygonCount = 0;
    int linkCount = 0;          // off-mesh connections that made it into the tile
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

private:
    friend class NavMeshBuilder;
    void Reset();
    unsigned char* _data = nullptr;
    int _size = 0;
};

// The Recast pipeline: voxelise triangles, filter for the agent, partition, build polygons
// and the detail mesh, and pack one Detour tile with the off-mesh connections.
class NavMeshBuilder {
public:
    // `indices` holds three vertex indices per triangle. Returns false with a reason in
    // `error` when nothing walkable comes out or an input is out of range.
    static bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                      const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links,
                      const NavBuildSettings& settings, NavMeshBlob& out, std::string& error);
};

} // namespace br
