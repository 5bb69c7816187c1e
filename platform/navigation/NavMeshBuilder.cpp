#include "platform/navigation/NavMeshBuilder.h"

#include <Recast.h>
#include <RecastAlloc.h>
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace br {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 arrays are handed to Recast as float triples");

NavMeshBlob::~NavMeshBlob() { Reset(); }

NavMeshBlob::NavMeshBlob(NavMeshBlob&& other) noexcept { *this = std::move(other); }

NavMeshBlob& NavMeshBlob::operator=(NavMeshBlob&& other) noexcept {
    if (this != &other) {
        Reset();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        polygonCount = other.polygonCount;
        linkCount = other.linkCount;
        boundsMin = other.boundsMin;
        boundsMax = other.boundsMax;
    }
    return *this;
}

unsigned char* NavMeshBlob::Release() {
    _size = 0;
    return std::exchange(_data, nullptr);
}

NavMeshBlob NavMeshBlob::Clone() const {
    NavMeshBlob copy;
    if (_data) {
        copy._data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(_size), DT_ALLOC_PERM));
        if (!copy._data) return copy;
        std::memcpy(copy._data, _data, static_cast<std::size_t>(_size));
        copy._size = _size;
    }
    copy.polygonCount = polygonCount;
    copy.linkCount = linkCount;
    copy.boundsMin = boundsMin;
    copy.boundsMax = boundsMax;
    return copy;
}

void NavMeshBlob::Reset() {
    if (_data) dtFree(_data);
    _data = nullptr;
    _size = 0;
}

namespace {

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

constexpr unsigned char kGroundArea = 0;
constexpr unsigned char kLinkArea = 1;
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxGridCells = 8000;   // per side; Detour packs vertex cells in 16 bits

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Recast's own walkability test reads the winding; colliders are solid from both sides, so
// any triangle flat enough counts whichever way it faces.
void MarkWalkable(const std::vector<Vec3>& v, const std::vector<int>& idx, float maxSlopeDeg,
                  std::vector<unsigned char>& areas) {
    const float threshold = std::cos(maxSlopeDeg / 180.0f * 3.14159265f);
    const std::size_t n = idx.size() / 3;
    areas.assign(n, RC_NULL_AREA);
    for (std::size_t t = 0; t < n; ++t) {
        const Vec3& a = v[static_cast<std::size_t>(idx[t * 3])];
        const Vec3& b = v[static_cast<std::size_t>(idx[t * 3 + 1])];
        const Vec3& c = v[static_cast<std::size_t>(idx[t * 3 + 2])];
        const Vec3 nrm = glm::cross(b - a, c - a);
        const float len = glm::length(nrm);
        if (len <= 1e-12f) continue;
        if (std::fabs(nrm.y) / len > threshold) areas[t] = RC_WALKABLE_AREA;
    }
}

// A span for an empty column, taken from the heightfield's free list the way Recast's own
// rasteriser takes it (rcAddSpan costs several times more per call, and boxes fill tens of
// thousands of columns).
rcSpan* TakeSpan(rcHeightfield& hf) {
    if (!hf.freelist || !hf.freelist->next) {
        auto* pool = static_cast<rcSpanPool*>(rcAlloc(sizeof(rcSpanPool), RC_ALLOC_PERM));
        if (!pool) return nullptr;
        pool->next = hf.pools;
        hf.pools = pool;
        rcSpan* freelist = hf.freelist;
        rcSpan* head = &pool->items[0];
        rcSpan* it = &pool->items[RC_SPANS_PER_POOL];
        do {
            --it;
            it->next = freelist;
            freelist = it;
        } while (it != head);
        hf.freelist = it;
    }
    rcSpan* s = hf.freelist;
    hf.freelist = hf.freelist->next;
    return s;
}

// Solid from bottom to top in every column the box covers, its top walkable (it is flat).
bool FillBox(rcContext& ctx, rcHeightfield& hf, const NavBox& b, int flagMergeThr) {
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    if (b.max.y < hf.bmin[1] || b.min.y > hf.bmax[1]) return true;
    const int x0 = std::clamp(static_cast<int>(std::floor((b.min.x - hf.bmin[0]) * ics)), 0, hf.width - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((b.max.x - hf.bmin[0]) * ics)), 0, hf.width - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((b.min.z - hf.bmin[2]) * ics)), 0, hf.height - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((b.max.z - hf.bmin[2]) * ics)), 0, hf.height - 1);
    const int lo = std::clamp(static_cast<int>(std::floor((b.min.y - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int hi = std::clamp(static_cast<int>(std::ceil((b.max.y - hf.bmin[1]) * ich)), lo + 1, RC_SPAN_MAX_HEIGHT);
    const auto smin = static_cast<unsigned short>(lo), smax = static_cast<unsigned short>(hi);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            rcSpan*& column = hf.spans[x + z * hf.width];
            if (column) {
                if (!rcAddSpan(&ctx, hf, x, z, smin, smax, RC_WALKABLE_AREA, flagMergeThr)) return false;
                continue;
            }
            rcSpan* s = TakeSpan(hf);
            if (!s) return false;
            s->smin = smin;
            s->smax = smax;
            s->area = RC_WALKABLE_AREA;
            s->next = nullptr;
            column = s;
        }
    return true;
}

} // namespace

bool NavMeshBuilder::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links,
                           const NavBuildSettings& s, NavMeshBlob& out, std::string& error) {
    out.Reset();
    out.polygonCount = 0;
    out.linkCount = 0;
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
        s.agentClimb < 0.0f || !(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f)) {
        error = "navigation build settings out of range";
        return false;
    }
    if (indices.size() % 3 != 0) {
        error = "triangle indices do not come in threes";
        return false;
    }
    if (indices.empty() && boxes.empty()) {
        error = "no geometry to build a navigation mesh from";
        return false;
    }
    const int nverts = static_cast<int>(vertices.size());
    for (int i : indices)
        if (i < 0 || i >= nverts) {
            error = "triangle index out of range";
            return false;
        }
    for (const Vec3& p : vertices)
        if (!Finite(p)) {
            error = "vertex is not a finite number";
            return false;
        }
    for (const NavBox& b : boxes)
        if (!Finite(b.min) || !Finite(b.max) || b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z) {
            error = "box is not a finite, ordered box";
            return false;
        }
    const int ntris = static_cast<int>(indices.size() / 3);
    const float* verts = vertices.empty() ? nullptr : &vertices[0].x;

    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    if (nverts > 0) rcCalcBounds(verts, nverts, bmin, bmax);
    for (const NavBox& b : boxes) {
        rcVmin(bmin, &b.min.x);
        rcVmax(bmax, &b.max.x);
    }
    // Link ends must be inside the tile to be connected at all.
    for (const NavLinkSpec& l : links)
        for (const Vec3& p : {l.start, l.end}) {
            if (!Finite(p)) continue;
            bmin[0] = std::min(bmin[0], p.x - l.radius);
            bmin[2] = std::min(bmin[2], p.z - l.radius);
            bmax[0] = std::max(bmax[0], p.x + l.radius);
            bmax[2] = std::max(bmax[2], p.z + l.radius);
        }

    // Span tops are rounded up to whole cells. With the origin just under a cell below the
    // lowest point, surfaces a whole number of cells above it (floors, steps) come out at
    // their height instead of a cell too high through float error.
    bmin[1] -= s.cellHeight * 0.99f;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight + 1e-4f));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    // Small regions stay apart: merging them into big ones makes long contours, and turning
    // those into polygons costs the cube of their length.
    cfg.mergeRegionArea = std::max(8, static_cast<int>(0.4f / (s.cellSize * s.cellSize)));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight * 2.0f;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells) {
        error = "navigation bounds too large for the cell size";
        return false;
    }
    if (cfg.walkableHeight < 3) cfg.walkableHeight = 3;

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the heightfield";
        return false;
    }
    for (const NavBox& b : boxes)
        if (!FillBox(ctx, *solid, b, cfg.walkableClimb)) {
            error = "out of memory for the heightfield";
            return false;
        }
    std::vector<unsigned char> areas;
    MarkWalkable(vertices, indices, s.agentMaxSlope, areas);
    if (ntris > 0 &&
        !rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
        error = "rasterising failed";
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "compact heightfield failed";
        return false;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "erosion failed";
        return false;
    }
    bool regions = false;
    switch (s.partition) {
    case NavPartition::Watershed:
        regions = rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    case NavPartition::Monotone:
        regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    }
    if (!regions) {
        error = "region partition failed";
        return false;
    }

    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "contours failed";
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "polygon mesh failed";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "detail mesh failed";
        return false;
    }
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) {
        error = "no walkable surface";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = kWalkFlag;
        pmesh->areas[i] = kGroundArea;
    }

    std::vector<float> conVerts;
    std::vector<float> conRad;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned char> conAreas, conDir;
    std::vector<unsigned int> conIds;
    for (const NavLinkSpec& l : links) {
        if (!Finite(l.start) || !Finite(l.end)) continue;
        conVerts.insert(conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        conRad.push_back(std::max(l.radius, s.cellSize));
        conFlags.push_back(kWalkFlag);
        conAreas.push_back(kLinkArea);
        conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        conIds.push_back(l.userId);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConCount = static_cast<int>(conRad.size());
    if (params.offMeshConCount > 0) {
        params.offMeshConVerts = conVerts.data();
        params.offMeshConRad = conRad.data();
        params.offMeshConFlags = conFlags.data();
        params.offMeshConAreas = conAreas.data();
        params.offMeshConDir = conDir.data();
        params.offMeshConUserID = conIds.data();
    }
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "packing the navigation tile failed";
        return false;
    }
    out._data = data;
    out._size = size;
    out.polygonCount = pmesh->npolys;
    out.linkCount = reinterpret_cast<const dtMeshHeader*>(data)->offMeshConCount;
    out.boundsMin = Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
    out.boundsMax = Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
    return true;
}

} // namespace br
