#include "platform/navigation/NavMeshBuilder.h"

#include "platform/navigation/NavVoxelFilter.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace br {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 arrays are handed to Recast as float triples");

NavMeshBlob::~NavMeshBlob() { Reset(); }

NavMeshBlob::NavMeshBlob(NavMeshBlob&& other) noexcept { *this = std::move(other); }

NavMeshBlob& NavMeshBlob::operator=(NavMeshBlob&& other) noexcept {
    if (this != &other) {
        Reset();
        _tiles = std::exchange(other._tiles, {});
        _emptyTiles = std::exchange(other._emptyTiles, {});
        _grid = other._grid;
        _reusedTiles = other._reusedTiles;
        polygonCount = other.polygonCount;
        linkCount = other.linkCount;
        boundsMin = other.boundsMin;
        boundsMax = other.boundsMax;
        tileOrigin = other.tileOrigin;
        tileWidth = other.tileWidth;
        maxTiles = other.maxTiles;
        maxPolysPerTile = other.maxPolysPerTile;
    }
    return *this;
}

int NavMeshBlob::Size() const {
    int sum = 0;
    for (const Tile& t : _tiles) sum += t.size;
    return sum;
}

unsigned char* NavMeshBlob::ReleaseTile(int tile) {
    Tile& t = _tiles[static_cast<std::size_t>(tile)];
    t.size = 0;
    return std::exchange(t.data, nullptr);
}

NavMeshBlob NavMeshBlob::Clone() const {
    NavMeshBlob copy;
    copy._tiles.reserve(_tiles.size());
    for (const Tile& t : _tiles) {
        if (!t.data) continue;
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(t.size), DT_ALLOC_PERM));
        if (!data) {
            copy.Reset();
            return copy;
        }
        std::memcpy(data, t.data, static_cast<std::size_t>(t.size));
        copy._tiles.push_back({data, t.size, t.x, t.z, t.input});
    }
    copy._emptyTiles = _emptyTiles;
    copy._grid = _grid;
    copy._reusedTiles = _reusedTiles;
    copy.polygonCount = polygonCount;
    copy.linkCount = linkCount;
    copy.boundsMin = boundsMin;
    copy.boundsMax = boundsMax;
    copy.tileOrigin = tileOrigin;
    copy.tileWidth = tileWidth;
    copy.maxTiles = maxTiles;
    copy.maxPolysPerTile = maxPolysPerTile;
    return copy;
}

void NavMeshBlob::Reset() {
    for (Tile& t : _tiles)
        if (t.data) dtFree(t.data);
    _tiles.clear();
    _emptyTiles.clear();
    _grid = 0;
    _reusedTiles = 0;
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
constexpr int kMaxGridCells = 8000;   // per tile side; Detour packs vertex cells in 16 bits
// Detour's references give tile and polygon numbers 22 bits together (the rest is salt).
constexpr int kRefBits = 22;
// Cells beyond the agent radius that a tile voxelises around itself. Erosion, the ledge test
// and the regions must see past the tile's edge, or a tile cuts off what lies along it
// (stairs crossing a border would lose their steps).
constexpr int kBorderExtraCells = 3;
// Threads a build uses at most when left to choose: a level has a handful of large tiles.
constexpr int kMaxBuildThreads = 4;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int Log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// FNV-1a over plain values: digests of a tile's input, to know it unchanged.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    template <class T> void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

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

// Empties the heightfield for the next tile; its span pools are kept for reuse.
void ClearHeightfield(rcHeightfield& hf) {
    std::fill_n(hf.spans, static_cast<std::size_t>(hf.width) * static_cast<std::size_t>(hf.height), nullptr);
    rcSpan* freelist = nullptr;
    for (rcSpanPool* pool = hf.pools; pool; pool = pool->next)
        for (int i = RC_SPANS_PER_POOL; i-- > 0;) {
            pool->items[i].next = freelist;
            freelist = &pool->items[i];
        }
    hf.freelist = freelist;
}

// Cells of the whole grid a box covers, columns and heights. Worked out once against the
// grid's corner, so that neighbouring tiles agree on every column along their border.
struct BoxCells {
    int x0, x1, z0, z1;
    unsigned short smin, smax;
};

BoxCells CellsOf(const NavBox& b, const float* bmin, float cs, float ch, int gridW, int gridH) {
    const float ics = 1.0f / cs, ich = 1.0f / ch;
    BoxCells c;
    c.x0 = static_cast<int>(std::floor((b.min.x - bmin[0]) * ics));
    c.x1 = std::min(static_cast<int>(std::floor((b.max.x - bmin[0]) * ics)), gridW - 1);
    c.z0 = static_cast<int>(std::floor((b.min.z - bmin[2]) * ics));
    c.z1 = std::min(static_cast<int>(std::floor((b.max.z - bmin[2]) * ics)), gridH - 1);
    const int lo = std::clamp(static_cast<int>(std::floor((b.min.y - bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int hi = std::clamp(static_cast<int>(std::ceil((b.max.y - bmin[1]) * ich)), lo + 1, RC_SPAN_MAX_HEIGHT);
    c.smin = static_cast<unsigned short>(lo);
    c.smax = static_cast<unsigned short>(hi);
    return c;
}

// Solid from bottom to top in every column the box covers, its top walkable (it is flat).
// (ox, oz) is the grid cell of the heightfield's first column.
bool FillBox(rcContext& ctx, rcHeightfield& hf, const BoxCells& b, int ox, int oz, int flagMergeThr) {
    const int x0 = std::max(b.x0 - ox, 0), x1 = std::min(b.x1 - ox, hf.width - 1);
    const int z0 = std::max(b.z0 - oz, 0), z1 = std::min(b.z1 - oz, hf.height - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            rcSpan*& column = hf.spans[x + z * hf.width];
            if (column) {
                if (!rcAddSpan(&ctx, hf, x, z, b.smin, b.smax, RC_WALKABLE_AREA, flagMergeThr)) return false;
                continue;
            }
            rcSpan* s = TakeSpan(hf);
            if (!s) return false;
            s->smin = b.smin;
            s->smax = b.smax;
            s->area = RC_WALKABLE_AREA;
            s->next = nullptr;
            column = s;
        }
    return true;
}

// What one tile is built from: the pieces that reach into it or its border, and the cells of
// the tile they cover (the tile's heightfield spans only those and the border around them).
struct TileInput {
    int tx = 0, tz = 0;
    int x0 = std::numeric_limits<int>::max(), x1 = std::numeric_limits<int>::min();
    int z0 = std::numeric_limits<int>::max(), z1 = std::numeric_limits<int>::min();
    std::vector<int> boxes;
    std::vector<int> triangles;

    bool Used() const { return x0 <= x1; }
    void Cover(int ax, int bx, int az, int bz) {
        x0 = std::min(x0, ax);
        x1 = std::max(x1, bx);
        z0 = std::min(z0, az);
        z1 = std::max(z1, bz);
    }
};

// Everything the tiles of one build read.
struct TileBuild {
    rcConfig cfg;   // the build's settings in cells; each tile sets its own bounds
    const NavBuildSettings& s;
    const std::vector<Vec3>& vertices;
    const std::vector<int>& indices;
    const std::vector<unsigned char>& areas;
    const std::vector<BoxCells>& boxes;
    const std::vector<NavLinkSpec>& links;
    const float* origin;       // the grid's corner
    int maxWidth, maxHeight;   // of the largest tile's heightfield
};

// A tile builder's working memory, kept from one build to the next so that a build
// allocates next to nothing: Recast's context, a heightfield as large as the largest tile
// yet (span pools included), the compact field's arrays and the filter's and the links'
// buffers.
struct TileWorkspace {
    rcContext ctx{false};
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf;
    std::size_t hfColumns = 0;   // columns hf.spans has room for
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf{rcAllocCompactHeightfield()};
    NavVoxelFilter filter;
    std::vector<int> tileIndices;
    std::vector<unsigned char> tileAreas;
    std::vector<float> conVerts;
    std::vector<float> conRad;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned char> conAreas, conDir;
    std::vector<unsigned int> conIds;

    // Room in the heightfield for width x height columns (the build's largest tile).
    bool Reserve(int width, int height, const rcConfig& cfg) {
        const std::size_t columns = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (hf && columns <= hfColumns) return true;
        hf.reset(rcAllocHeightfield());
        hfColumns = 0;
        if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
            hf.reset();
            return false;
        }
        hfColumns = columns;
        return true;
    }

    // The heightfield emptied and laid over the tile; its span pools are kept for reuse.
    void StartTile(const rcConfig& cfg) {
        hf->width = cfg.width;
        hf->height = cfg.height;
        hf->cs = cfg.cs;
        hf->ch = cfg.ch;
        ClearHeightfield(*hf);
        rcVcopy(hf->bmin, cfg.bmin);
        rcVcopy(hf->bmax, cfg.bmax);
    }
};

// Workspaces wait here between builds; a build takes one per thread it builds on.
class WorkspacePool {
public:
    std::unique_ptr<TileWorkspace> Take() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_free.empty()) {
                std::unique_ptr<TileWorkspace> w = std::move(_free.back());
                _free.pop_back();
                return w;
            }
        }
        return std::make_unique<TileWorkspace>();
    }
    void Give(std::unique_ptr<TileWorkspace> w) {
        std::lock_guard<std::mutex> lock(_mutex);
        _free.push_back(std::move(w));
    }

private:
    std::mutex _mutex;
    std::vector<std::unique_ptr<TileWorkspace>> _free;
};

WorkspacePool& Workspaces() {
    static WorkspacePool pool;
    return pool;
}

enum class TileResult { Built, Empty, Failed };

// One tile of a build: what it is built from, the part of the grid its heightfield covers,
// and what came out.
struct TileTask {
    const TileInput* in = nullptr;
    rcConfig cfg{};       // the build's, with this tile's bounds and size
    int ox = 0, oz = 0;   // grid cell of the heightfield's first column
    NavMeshBlob::Tile tile;
    const NavMeshBlob::Tile* before = nullptr;   // the same tile in the previous mesh
    TileResult result = TileResult::Empty;
    int polys = 0;
    std::string error;
};

// The Recast pipeline over one tile.
TileResult BuildTile(const TileBuild& b, TileWorkspace& w, const TileInput& in, const rcConfig& cfg, int ox, int oz,
                     unsigned char*& outData, int& outSize, int& polys, std::string& error) {
    rcContext& ctx = w.ctx;
    w.StartTile(cfg);
    rcHeightfield& hf = *w.hf;
    for (int i : in.boxes)
        if (!FillBox(ctx, hf, b.boxes[static_cast<std::size_t>(i)], ox, oz, cfg.walkableClimb)) {
            error = "out of memory for the heightfield";
            return TileResult::Failed;
        }
    if (!in.triangles.empty()) {
        w.tileIndices.clear();
        w.tileAreas.clear();
        for (int t : in.triangles) {
            const std::size_t k = static_cast<std::size_t>(t) * 3;
            w.tileIndices.insert(w.tileIndices.end(), {b.indices[k], b.indices[k + 1], b.indices[k + 2]});
            w.tileAreas.push_back(b.areas[static_cast<std::size_t>(t)]);
        }
        if (!rcRasterizeTriangles(&ctx, &b.vertices[0].x, static_cast<int>(b.vertices.size()), w.tileIndices.data(),
                                  w.tileAreas.data(), static_cast<int>(w.tileAreas.size()), hf, cfg.walkableClimb)) {
            error = "rasterising failed";
            return TileResult::Failed;
        }
    }
    rcCompactHeightfield* chf = w.chf.get();
    if (!chf || !w.filter.FilterAndCompact(hf, cfg.walkableHeight, cfg.walkableClimb, *chf)) {
        error = "compact heightfield failed";
        return TileResult::Failed;
    }
    if (chf->spanCount == 0) return TileResult::Empty;
    if (cfg.walkableRadius <= NavVoxelFilter::kMaxErodeRadius)
        w.filter.Erode(cfg.walkableRadius, *chf);
    else if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "erosion failed";
        return TileResult::Failed;
    }
    bool regions = false;
    switch (b.s.partition) {
    case NavPartition::Watershed:
        regions = rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    case NavPartition::Monotone:
        regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    }
    if (!regions) {
        error = "region partition failed";
        return TileResult::Failed;
    }

    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "contours failed";
        return TileResult::Failed;
    }
    if (cset->nconts == 0) return TileResult::Empty;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "polygon mesh failed";
        return TileResult::Failed;
    }
    if (pmesh->npolys == 0) return TileResult::Empty;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh;
    if (b.s.detailMesh) {
        dmesh.reset(rcAllocPolyMeshDetail());
        if (!dmesh ||
            !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
            error = "detail mesh failed";
            return TileResult::Failed;
        }
    }
    cset.reset();
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = kWalkFlag;
        pmesh->areas[i] = kGroundArea;
    }

    // Detour keeps the connections that start inside the tile; the rest are not passed in.
    w.conVerts.clear();
    w.conRad.clear();
    w.conFlags.clear();
    w.conAreas.clear();
    w.conDir.clear();
    w.conIds.clear();
    const float slack = cfg.cs;
    for (const NavLinkSpec& l : b.links) {
        if (!Finite(l.start) || !Finite(l.end)) continue;
        if (l.start.x < pmesh->bmin[0] - slack || l.start.x > pmesh->bmax[0] + slack ||
            l.start.z < pmesh->bmin[2] - slack || l.start.z > pmesh->bmax[2] + slack)
            continue;
        w.conVerts.insert(w.conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        w.conRad.push_back(std::max(l.radius, cfg.cs));
        w.conFlags.push_back(kWalkFlag);
        w.conAreas.push_back(kLinkArea);
        w.conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        w.conIds.push_back(l.userId);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    if (dmesh) {   // else Detour makes one from the polygons
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
    }
    params.offMeshConCount = static_cast<int>(w.conRad.size());
    if (params.offMeshConCount > 0) {
        params.offMeshConVerts = w.conVerts.data();
        params.offMeshConRad = w.conRad.data();
        params.offMeshConFlags = w.conFlags.data();
        params.offMeshConAreas = w.conAreas.data();
        params.offMeshConDir = w.conDir.data();
        params.offMeshConUserID = w.conIds.data();
    }
    params.walkableHeight = b.s.agentHeight;
    params.walkableRadius = b.s.agentRadius;
    params.walkableClimb = b.s.agentClimb;
    params.tileX = in.tx;
    params.tileY = in.tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "packing the navigation tile failed";
        return TileResult::Failed;
    }
    // The tile's parts follow one another, each rounded up to four bytes.
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
    auto aligned = [](std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; };
    const std::size_t vertsAt = aligned(sizeof(dtMeshHeader));
    const std::size_t treeAt = vertsAt + aligned(sizeof(float) * 3 * static_cast<std::size_t>(header->vertCount)) +
        aligned(sizeof(dtPoly) * static_cast<std::size_t>(header->polyCount)) +
        aligned(sizeof(dtLink) * static_cast<std::size_t>(header->maxLinkCount)) +
        aligned(sizeof(dtPolyDetail) * static_cast<std::size_t>(header->detailMeshCount)) +
        aligned(sizeof(float) * 3 * static_cast<std::size_t>(header->detailVertCount)) +
        aligned(4 * static_cast<std::size_t>(header->detailTriCount));
    // This Detour counts two tree nodes per polygon but builds one fewer, and leaves the last
    // all zeros: a leaf over the tile's lowest corner that hands out polygon 0 to any query
    // clamped there (an agent under or beside the mesh would be taken to stand on it). It is
    // made a node that nothing overlaps.
    if (header->bvNodeCount > 0) {
        auto* last = reinterpret_cast<dtBVNode*>(data + treeAt) + (header->bvNodeCount - 1);
        for (int k = 0; k < 3; ++k) {
            last->bmin[k] = 0xffff;
            last->bmax[k] = 0;
        }
        last->i = -1;
    }
    // Vertices from the grid's corner by one formula, whatever tile they are in: a vertex on
    // a tile's edge is then the same number on both sides, and the two tiles' edges meet.
    auto* verts = reinterpret_cast<float*>(data + vertsAt);
    for (int i = 0; i < pmesh->nverts; ++i) {
        const unsigned short* v = &pmesh->verts[i * 3];
        verts[i * 3 + 0] = b.origin[0] + static_cast<float>(in.x0 + v[0]) * cfg.cs;
        verts[i * 3 + 2] = b.origin[2] + static_cast<float>(in.z0 + v[2]) * cfg.cs;
    }
    outData = data;
    outSize = size;
    polys = pmesh->npolys;
    return TileResult::Built;
}

// Cores this process may run on (a process pinned to some has no use for more threads).
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

// Builds the tasks named in `order` on up to `threads` threads (this one among them), each
// with a workspace of its own. Tiles do not depend on one another, so the results are the
// same on any number of threads.
void RunTasks(const TileBuild& b, std::vector<TileTask>& tasks, const std::vector<std::size_t>& order, int threads) {
#ifdef BR_SINGLE_THREAD
    threads = 1;   // a build without threads (the web's: they need cross-origin isolation there)
#endif
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        std::unique_ptr<TileWorkspace> w;
        bool ready = false;
        try {
            w = Workspaces().Take();
            ready = w->Reserve(b.maxWidth, b.maxHeight, b.cfg);
        } catch (const std::bad_alloc&) {}
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
            TileTask& t = tasks[order[k]];
            t.result = TileResult::Failed;
            if (!ready) {
                t.error = "out of memory for the heightfield";
                continue;
            }
            try {
                t.result = BuildTile(b, *w, *t.in, t.cfg, t.ox, t.oz, t.tile.data, t.tile.size, t.polys, t.error);
            } catch (const std::bad_alloc&) {
                t.error = "out of memory for the navigation build";
            }
        }
        if (w) Workspaces().Give(std::move(w));
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // the threads there are take the rest
        }
    }
    work();
    for (std::thread& h : helpers) h.join();
}

}   // namespace

// Everything one build holds from planning its tiles to packing the mesh.
struct NavMeshBuildJob::Plan {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavBox> boxes;
    std::vector<NavLinkSpec> links;
    NavBuildSettings s;
    rcConfig cfg{};
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    int gridW = 0, gridH = 0;
    int tileCells = 0, border = 0;
    std::vector<BoxCells> boxCells;
    std::vector<TileInput> tiles;
    std::vector<unsigned char> areas;
    std::unique_ptr<TileBuild> build;
    std::uint64_t gridDigest = 0;
    std::vector<TileTask> tasks;
    std::vector<std::size_t> toBuild;   // tasks to build, largest first
    std::size_t next = 0;               // of toBuild, the first not built yet

    Plan() = default;
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    // A job given up before Finish (a level reloaded or the scene gone while its mesh is
    // built over frames) still holds the tiles built so far.
    ~Plan() {
        for (TileTask& t : tasks)
            if (t.tile.data && !t.before) dtFree(std::exchange(t.tile.data, nullptr));
    }

    bool Start(const NavMeshBlob* previous, std::string& error);
    bool Finish(NavMeshBlob& out, std::string& error);
};

bool NavMeshBuildJob::Plan::Start(const NavMeshBlob* previous, std::string& error) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
        s.agentClimb < 0.0f || !(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f) || s.tileSize < 0) {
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

    if (nverts > 0) rcCalcBounds(&vertices[0].x, nverts, bmin, bmax);
    for (const NavBox& b : boxes) {
        rcVmin(bmin, &b.min.x);
        rcVmax(bmax, &b.max.x);
    }
    // Link ends must be inside the grid to be connected at all.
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

    cfg = rcConfig{};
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
    if (cfg.walkableHeight < 3) cfg.walkableHeight = 3;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);

    // One tile over everything when it fits in one, else square tiles with a border. Detour
    // joins a link's ends only within a tile or across to a neighbour, so no tile is
    // narrower than the longest link.
    float longestLink = 0.0f;
    for (const NavLinkSpec& l : links)
        if (Finite(l.start) && Finite(l.end))
            longestLink = std::max(longestLink,
                                   std::max(std::fabs(l.end.x - l.start.x), std::fabs(l.end.z - l.start.z)) +
                                       2.0f * std::max(l.radius, s.cellSize));
    const int tileSize = std::max(s.tileSize, static_cast<int>(std::ceil(longestLink / s.cellSize)) + 1);
    const bool tiled = s.tileSize > 0 && (gridW > tileSize || gridH > tileSize);
    tileCells = tiled ? tileSize : std::max(gridW, gridH);
    border = tiled ? cfg.walkableRadius + kBorderExtraCells : 0;
    cfg.borderSize = border;
    cfg.tileSize = tiled ? tileCells : 0;
    if (tileCells + 2 * border > kMaxGridCells) {
        error = "navigation bounds too large for the cell size";
        return false;
    }
    const int tilesX = (gridW + tileCells - 1) / tileCells, tilesZ = (gridH + tileCells - 1) / tileCells;
    if (Log2Ceil(tilesX * tilesZ) > kRefBits - 8) {
        error = "navigation bounds too large for the tile size";
        return false;
    }

    // Which pieces reach into which tiles (their border included), and what of each tile
    // they cover.
    boxCells.reserve(boxes.size());
    for (const NavBox& b : boxes) boxCells.push_back(CellsOf(b, bmin, cfg.cs, cfg.ch, gridW, gridH));
    tiles.resize(static_cast<std::size_t>(tilesX * tilesZ));
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            tiles[static_cast<std::size_t>(tx + tz * tilesX)].tx = tx;
            tiles[static_cast<std::size_t>(tx + tz * tilesX)].tz = tz;
        }
    auto coverCore = [&](TileInput& t, int x0, int x1, int z0, int z1) {
        const int cx0 = t.tx * tileCells, cz0 = t.tz * tileCells;
        const int cx1 = std::min(cx0 + tileCells, gridW) - 1, cz1 = std::min(cz0 + tileCells, gridH) - 1;
        if (x1 < cx0 || x0 > cx1 || z1 < cz0 || z0 > cz1) return;
        t.Cover(std::max(x0, cx0), std::min(x1, cx1), std::max(z0, cz0), std::min(z1, cz1));
    };
    auto spread = [&](int x0, int x1, int z0, int z1, auto&& add) {
        const int ax = std::max(0, FloorDiv(x0 - border, tileCells)),
                  bx = std::min(tilesX - 1, FloorDiv(x1 + border, tileCells));
        const int az = std::max(0, FloorDiv(z0 - border, tileCells)),
                  bz = std::min(tilesZ - 1, FloorDiv(z1 + border, tileCells));
        for (int tz = az; tz <= bz; ++tz)
            for (int tx = ax; tx <= bx; ++tx) {
                TileInput& t = tiles[static_cast<std::size_t>(tx + tz * tilesX)];
                add(t);
                coverCore(t, x0, x1, z0, z1);
            }
    };
    for (std::size_t i = 0; i < boxCells.size(); ++i) {
        const BoxCells& c = boxCells[i];
        if (boxes[i].max.y < bmin[1] || boxes[i].min.y > bmax[1]) continue;
        spread(c.x0, c.x1, c.z0, c.z1, [&](TileInput& t) { t.boxes.push_back(static_cast<int>(i)); });
    }
    const float ics = 1.0f / cfg.cs;
    auto cell = [&](float v, int axis) { return static_cast<int>(std::floor((v - bmin[axis]) * ics)); };
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(t * 3 + k)])];
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.z);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.z);
        }
        // A cell of slack each way: the rasteriser decides the exact columns.
        spread(cell(lo[0], 0) - 1, cell(hi[0], 0) + 1, cell(lo[1], 2) - 1, cell(hi[1], 2) + 1,
               [&](TileInput& tile) { tile.triangles.push_back(t); });
    }
    {
        // Detour keeps a link in the tile its start lies in, and finds where its end goes from
        // that tile's bounds: both ends (the end drawn into the tile) must lie inside them.
        for (const NavLinkSpec& l : links) {
            if (!Finite(l.start) || !Finite(l.end)) continue;
            const int r = static_cast<int>(std::ceil(l.radius * ics)) + 1;
            const int sx = cell(l.start.x, 0), sz = cell(l.start.z, 2), ex = cell(l.end.x, 0), ez = cell(l.end.z, 2);
            const int tx = std::clamp(FloorDiv(sx, tileCells), 0, tilesX - 1),
                      tz = std::clamp(FloorDiv(sz, tileCells), 0, tilesZ - 1);
            TileInput& t = tiles[static_cast<std::size_t>(tx + tz * tilesX)];
            if (!t.Used()) continue;
            coverCore(t, sx - r, sx + r, sz - r, sz + r);
            coverCore(t, std::clamp(ex, tx * tileCells, (tx + 1) * tileCells - 1) - r,
                      std::clamp(ex, tx * tileCells, (tx + 1) * tileCells - 1) + r,
                      std::clamp(ez, tz * tileCells, (tz + 1) * tileCells - 1) - r,
                      std::clamp(ez, tz * tileCells, (tz + 1) * tileCells - 1) + r);
        }
        // A cell to spare inside the tile: where the covered part stops short of the tile's
        // edge, no polygon edge can lie on its bounds and pass for a way into the neighbour.
        if (tiled)
            for (TileInput& t : tiles)
                if (t.Used()) coverCore(t, t.x0 - 1, t.x1 + 1, t.z0 - 1, t.z1 + 1);
    }

    int maxW = 0, maxH = 0;
    for (const TileInput& t : tiles)
        if (t.Used()) {
            maxW = std::max(maxW, t.x1 - t.x0 + 1 + 2 * border);
            maxH = std::max(maxH, t.z1 - t.z0 + 1 + 2 * border);
        }
    if (maxW == 0) {
        error = "no walkable surface";
        return false;
    }
    MarkWalkable(vertices, indices, s.agentMaxSlope, areas);
    build = std::make_unique<TileBuild>(TileBuild{cfg, s, vertices, indices, areas, boxCells, links, bmin, maxW, maxH});

    // Tiles fit one another only on the same grid, voxelised with the same settings.
    Digest grid;
    grid.Add(bmin);
    grid.Add(bmax[1]);
    grid.Add(gridW);
    grid.Add(gridH);
    grid.Add(tileCells);
    grid.Add(border);
    grid.Add(s.agentRadius);
    grid.Add(s.agentHeight);
    grid.Add(s.agentClimb);
    grid.Add(s.agentMaxSlope);
    grid.Add(s.cellSize);
    grid.Add(s.cellHeight);
    grid.Add(s.partition);
    grid.Add(s.minRegionArea);
    grid.Add(s.detailMesh);
    gridDigest = grid.h;

    // Each tile's bounds and input, and the tiles the previous mesh has already.
    for (const TileInput& t : tiles) {
        if (!t.Used()) continue;
        TileTask& task = tasks.emplace_back();
        task.in = &t;
        task.ox = t.x0 - border;
        task.oz = t.z0 - border;
        rcConfig& tc = task.cfg;
        tc = cfg;
        tc.width = t.x1 - t.x0 + 1 + 2 * border;
        tc.height = t.z1 - t.z0 + 1 + 2 * border;
        tc.bmin[0] = bmin[0] + static_cast<float>(task.ox) * cfg.cs;
        tc.bmin[1] = bmin[1];
        tc.bmin[2] = bmin[2] + static_cast<float>(task.oz) * cfg.cs;
        tc.bmax[0] = tc.bmin[0] + static_cast<float>(tc.width) * cfg.cs;
        tc.bmax[1] = bmax[1];
        tc.bmax[2] = tc.bmin[2] + static_cast<float>(tc.height) * cfg.cs;
        // Everything the tile's result depends on, besides the grid and the settings.
        Digest d;
        d.Add(t.x0);
        d.Add(t.x1);
        d.Add(t.z0);
        d.Add(t.z1);
        for (int i : t.boxes) d.Add(boxCells[static_cast<std::size_t>(i)]);
        for (int i : t.triangles) {
            for (int k = 0; k < 3; ++k)
                d.Add(vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i * 3 + k)])]);
            d.Add(areas[static_cast<std::size_t>(i)]);
        }
        const float slack = 2.0f * cfg.cs;
        for (const NavLinkSpec& l : links)
            if (l.start.x >= tc.bmin[0] - slack && l.start.x <= tc.bmax[0] + slack && l.start.z >= tc.bmin[2] - slack &&
                l.start.z <= tc.bmax[2] + slack) {
                d.Add(l.start);
                d.Add(l.end);
                d.Add(l.radius);
                d.Add(l.bidirectional);
                d.Add(l.userId);
            }
        task.tile.x = t.tx;
        task.tile.z = t.tz;
        task.tile.input = d.h;
        if (previous && previous->_grid == grid.h)
            for (const auto* list : {&previous->_tiles, &previous->_emptyTiles})
                for (const NavMeshBlob::Tile& p : *list)
                    if (p.x == t.tx && p.z == t.tz && p.input == task.tile.input) task.before = &p;
        if (!task.before) toBuild.push_back(tasks.size() - 1);
    }

    // The largest tiles first, so that no thread is left with a big one at the end.
    std::stable_sort(toBuild.begin(), toBuild.end(), [&](std::size_t a, std::size_t b) {
        return tasks[a].cfg.width * tasks[a].cfg.height > tasks[b].cfg.width * tasks[b].cfg.height;
    });
    return true;
}

bool NavMeshBuildJob::Plan::Finish(NavMeshBlob& out, std::string& error) {
    out.Reset();
    out.polygonCount = 0;
    out.linkCount = 0;
    out._grid = gridDigest;
    // The tiles in grid order, as one thread would have made them; the first failure in that
    // order is the one reported.
    auto fail = [&](const std::string& why) {
        for (TileTask& t : tasks)
            if (t.tile.data && !t.before) dtFree(std::exchange(t.tile.data, nullptr));
        out.Reset();
        error = why;
        return false;
    };
    int maxPolys = 0;
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (TileTask& task : tasks) {
        NavMeshBlob::Tile tile = task.tile;
        int polys = task.polys;
        if (task.before) {
            ++out._reusedTiles;
            if (!task.before->data) {
                out._emptyTiles.push_back(tile);
                continue;
            }
            tile.data =
                static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(task.before->size), DT_ALLOC_PERM));
            if (!tile.data) return fail("out of memory for the navigation tiles");
            std::memcpy(tile.data, task.before->data, static_cast<std::size_t>(task.before->size));
            tile.size = task.before->size;
            const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
            polys = header->polyCount - header->offMeshConCount;
        } else {
            switch (task.result) {
            case TileResult::Failed: return fail(task.error);
            case TileResult::Empty: out._emptyTiles.push_back(tile); continue;
            case TileResult::Built:
                task.tile.data = nullptr;   // the mesh owns it now
                break;
            }
        }
        out._tiles.push_back(tile);
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
        out.polygonCount += polys;
        out.linkCount += header->offMeshConCount;
        maxPolys = std::max(maxPolys, header->polyCount);
        lo = glm::min(lo, Vec3(header->bmin[0], header->bmin[1], header->bmin[2]));
        hi = glm::max(hi, Vec3(header->bmax[0], header->bmax[1], header->bmax[2]));
    }
    if (out._tiles.empty()) {
        error = "no walkable surface";
        return false;
    }
    const int tileBits = Log2Ceil(static_cast<int>(out._tiles.size()));
    if (Log2Ceil(maxPolys) > kRefBits - tileBits) {
        out.Reset();
        error = "too many polygons in a navigation tile";
        return false;
    }
    out.tileOrigin = Vec3(bmin[0], bmin[1], bmin[2]);
    out.tileWidth = static_cast<float>(tileCells) * cfg.cs;
    out.maxTiles = 1 << tileBits;
    out.maxPolysPerTile = 1 << (kRefBits - tileBits);
    out.boundsMin = lo;
    out.boundsMax = hi;
    return true;
}

NavMeshBuildJob::NavMeshBuildJob() = default;
NavMeshBuildJob::~NavMeshBuildJob() = default;
NavMeshBuildJob::NavMeshBuildJob(NavMeshBuildJob&&) noexcept = default;
NavMeshBuildJob& NavMeshBuildJob::operator=(NavMeshBuildJob&&) noexcept = default;

bool NavMeshBuildJob::Start(std::vector<Vec3> vertices, std::vector<int> indices, std::vector<NavBox> boxes,
                            std::vector<NavLinkSpec> links, const NavBuildSettings& settings, std::string& error,
                            const NavMeshBlob* previous) {
    _plan = std::make_unique<Plan>();
    Plan& p = *_plan;
    p.vertices = std::move(vertices);
    p.indices = std::move(indices);
    p.boxes = std::move(boxes);
    p.links = std::move(links);
    p.s = settings;
    if (p.Start(previous, error)) return true;
    _plan.reset();
    return false;
}

bool NavMeshBuildJob::Run(long cells, int threads) {
    if (!_plan) return true;
    Plan& p = *_plan;
    // At least one tile, then as many more as the budget holds.
    std::size_t n = 0;
    long used = 0;
    while (p.next + n < p.toBuild.size()) {
        const rcConfig& c = p.tasks[p.toBuild[p.next + n]].cfg;
        const long area = static_cast<long>(c.width) * c.height;
        if (cells > 0 && n > 0 && used + area > cells) break;
        used += area;
        ++n;
    }
    if (n > 0) {
        const std::vector<std::size_t> slice(p.toBuild.begin() + static_cast<std::ptrdiff_t>(p.next),
                                             p.toBuild.begin() + static_cast<std::ptrdiff_t>(p.next + n));
        int workers = threads > 0 ? threads : std::clamp(UsableCores(), 1, kMaxBuildThreads);
        workers = std::min(workers, static_cast<int>(n));
        RunTasks(*p.build, p.tasks, slice, workers);
        p.next += n;
    }
    return p.next >= p.toBuild.size();
}

int NavMeshBuildJob::TilesLeft() const { return _plan ? static_cast<int>(_plan->toBuild.size() - _plan->next) : 0; }

int NavMeshBuildJob::TilesToBuild() const { return _plan ? static_cast<int>(_plan->toBuild.size()) : 0; }

bool NavMeshBuildJob::Finish(NavMeshBlob& out, std::string& error) {
    if (!_plan) {
        out.Reset();
        error = "no navigation build started";
        return false;
    }
    Run(0, 1);   // whatever is left, should the caller not have run it all
    const bool ok = _plan->Finish(out, error);
    _plan.reset();
    return ok;
}

bool NavMeshBuilder::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links,
                           const NavBuildSettings& s, NavMeshBlob& out, std::string& error, const NavMeshBlob* previous,
                           int threads) {
    NavMeshBuildJob job;
    if (!job.Start(vertices, indices, boxes, links, s, error, previous)) {
        out.Reset();
        out.polygonCount = 0;
        out.linkCount = 0;
        return false;
    }
    job.Run(0, threads);
    return job.Finish(out, error);
}

}   // namespace br
