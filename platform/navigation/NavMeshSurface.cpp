/*
 * Collects a scene's solid colliders and links into boxes, triangles and link specs, has them
 * built into a navigation mesh, and installs that mesh in the scene's NavWorld. A build runs
 * either in one go through Install, or spread over calls through StartBuildNavMesh and
 * ContinueBuild. Both ways ask Reuse first, which also sets `_world`; Refuse and Accept
 * dereference that pointer, so they must come after it. A successful build leaves a copy of the
 * mesh and its input in the `_built` members, from which Reuse reinstalls the mesh and later
 * builds copy unchanged tiles.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Turned only by quarter turns (or not at all), so its box stays a box along the world axes.
bool AxisAligned(const Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        const Vec3 axis(m[c]);
        const float len = glm::length(axis);
        // An axis scaled to zero has no direction to test, and dividing by its length would give
        // no usable number.
        if (len <= 0.0f) return false;
        int big = 0;
        for (int k = 0; k < 3; ++k) {
            const float a = std::fabs(axis[k]) / len;
            // The gap between the two limits rejects slight turns: at 0.1 degrees the small
            // component is about 0.0017, over 1e-3, so the collider goes in as triangles instead.
            if (a > 1.0f - 1e-5f)
                ++big;
            else if (a > 1e-3f)
                return false;
        }
        // NaN components fail both comparisons above, leave `big` at 0 and are turned away here.
        if (big != 1) return false;
    }
    return true;
}

// The faces of a closed shape that look down only mark the shape's underside; the voxels
// rasterised from them double the cost of every floor, and under a ramp they even make a
// floor inside the solid. Their loss cannot open a way: the sides still wall in whatever
// lies under the shape. `outward` is +1 when the triangles wind outwards, -1 when inwards.
void DropUndersides(const std::vector<Vec3>& v, std::vector<int>& idx, std::size_t first, float outward = 1.0f) {
    // Kept triangles are moved down in place over the dropped ones; `w` cannot pass `t`, so no
    // index is overwritten before it is read. Indices before `first` belong to earlier colliders
    // and stay as they are.
    std::size_t w = first;
    for (std::size_t t = first; t + 2 < idx.size(); t += 3) {
        const Vec3 n = glm::cross(v[static_cast<std::size_t>(idx[t + 1])] - v[static_cast<std::size_t>(idx[t])],
                                  v[static_cast<std::size_t>(idx[t + 2])] - v[static_cast<std::size_t>(idx[t])]);
        const float len = glm::length(n);
        // Drops faces whose outward normal lies within about 45.6 degrees of straight down (cosine
        // 0.7). Scaling the limit by `len` saves normalising, and a triangle without area, which
        // has no normal, is kept.
        if (len > 0.0f && outward * n.y < -0.7f * len) continue;
        idx[w] = idx[t];
        idx[w + 1] = idx[t + 1];
        idx[w + 2] = idx[t + 2];
        w += 3;
    }
    idx.resize(w);
}

// How a triangle mesh winds: +1 outwards, -1 inwards, 0 when it is not closed (some edge not
// shared by exactly two triangles running it in opposite directions), so it has no inside.
float MeshWinding(const std::vector<Vec3>& v, const std::vector<int>& idx, std::size_t first) {
    // Directed edges, compared by vertex index and not by position: a mesh that repeats its
    // corners for every face counts as open.
    std::vector<std::pair<int, int>> edges;
    edges.reserve(idx.size() - first);
    for (std::size_t t = first; t + 2 < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            edges.emplace_back(idx[t + static_cast<std::size_t>(k)], idx[t + static_cast<std::size_t>((k + 1) % 3)]);
    if (edges.empty()) return 0.0f;
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // After sorting, equal neighbours mean that two triangles run an edge the same way. With
        // the search for the reverse edge below, this leaves exactly two triangles per edge, in
        // opposite directions.
        if (i + 1 < edges.size() && edges[i] == edges[i + 1]) return 0.0f;
        if (!std::binary_search(edges.begin(), edges.end(), std::make_pair(edges[i].second, edges[i].first)))
            return 0.0f;
    }
    // For a closed mesh the sum does not depend on where the origin lies. A tetrahedron with
    // corners at the origin and one unit along each axis gets 1 from the face opposite the origin
    // and 0 from the other three, six times its volume of 1/6.
    double volume = 0.0;   // six times the signed volume, positive when wound outwards
    for (std::size_t t = first; t + 2 < idx.size(); t += 3) {
        const Vec3& a = v[static_cast<std::size_t>(idx[t])];
        const Vec3& b = v[static_cast<std::size_t>(idx[t + 1])];
        const Vec3& c = v[static_cast<std::size_t>(idx[t + 2])];
        volume += static_cast<double>(glm::dot(a, glm::cross(b, c)));
    }
    return volume > 0.0 ? 1.0f : volume < 0.0 ? -1.0f : 0.0f;
}
}   // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    // `_world` is null until a first build has been tried.
    if (_world) _world->ClearMesh(this);
}

NavBuildSettings NavMeshSurface::Settings() const {
    // `minRegionArea` has no counterpart on the surface and keeps its default.
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.partition = partition;
    s.detailMesh = detailMesh;
    s.tileSize = tileSize;
    return s;
}

void NavMeshSurface::CollectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices, std::vector<NavBox>& boxes,
                                     std::vector<NavLinkSpec>& links) const {
    std::vector<Collider*> colliders;
    std::vector<NavLink*> navLinks;
    if (collectChildrenOnly) {
        Object().GetComponentsInChildren<Collider>(colliders);
        Object().GetComponentsInChildren<NavLink>(navLinks);
    } else {
        colliders = GetScene().FindComponents<Collider>();
        navLinks = GetScene().FindComponents<NavLink>();
    }
    for (const Collider* c : colliders) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger() || c->AttachedBody()) continue;
        // A body-less collider on an agent would otherwise become ground under itself.
        if (c->Object().GetComponentInParent<NavAgent>()) continue;
        if (c->Shape() == ColliderShape::Box && AxisAligned(c->Object().LocalToWorld())) {
            // Its eight corners give the box exactly.
            const std::size_t firstVertex = vertices.size(), firstIndex = indices.size();
            // The triangles are appended to the shared arrays just to read their corners; cutting
            // both arrays back to their old sizes afterwards removes them again.
            c->GetWorldTriangles(vertices, indices);
            NavBox box{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
            for (std::size_t i = firstVertex; i < vertices.size(); ++i) {
                box.min = glm::min(box.min, vertices[i]);
                box.max = glm::max(box.max, vertices[i]);
            }
            vertices.resize(firstVertex);
            indices.resize(firstIndex);
            // A collider that gave no vertices leaves the box inverted, min above max, and is
            // skipped.
            if (box.min.x <= box.max.x) boxes.push_back(box);
            continue;
        }
        const std::size_t first = indices.size();
        c->GetWorldTriangles(vertices, indices);
        if (c->Shape() != ColliderShape::Mesh) DropUndersides(vertices, indices, first);
        // A mesh may be open and wound either way; only a closed one has an underside.
        else if (const float outward = MeshWinding(vertices, indices, first); outward != 0.0f)
            DropUndersides(vertices, indices, first, outward);
    }
    for (const NavLink* l : navLinks) {
        if (!l->IsActiveAndEnabled()) continue;
        NavLinkSpec spec;
        spec.start = l->WorldStart();
        spec.end = l->WorldEnd();
        spec.radius = l->radius;
        spec.bidirectional = l->bidirectional;
        // The id is the link's position in `links`, so inactive links take no number.
        spec.userId = static_cast<std::uint32_t>(links.size());
        links.push_back(spec);
    }
}

bool NavMeshSurface::BuildNavMesh() {
    const auto t0 = Clock::now();
    _job = NavMeshBuildJob();   // a whole build now replaces one under way
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavBox> boxes;
    std::vector<NavLinkSpec> links;
    CollectGeometry(vertices, indices, boxes, links);
    const bool ok = Install(vertices, indices, boxes, links);
    _lastBuildMs = MsSince(t0);
    return ok;
}

bool NavMeshSurface::BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const std::vector<NavLinkSpec>& links) {
    const auto t0 = Clock::now();
    // A job under way reads `_built` as its previous mesh, which Install may replace, so the job
    // has to go first.
    _job = NavMeshBuildJob();
    const bool ok = Install(vertices, indices, {}, links);
    _lastBuildMs = MsSince(t0);
    return ok;
}

void NavMeshSurface::StartBuildNavMesh() {
    const auto t0 = Clock::now();
    _job = NavMeshBuildJob();
    // CollectGeometry appends, so what an earlier build left here must be cleared.
    _pendingVertices.clear();
    _pendingIndices.clear();
    _pendingBoxes.clear();
    _pendingLinks.clear();
    CollectGeometry(_pendingVertices, _pendingIndices, _pendingBoxes, _pendingLinks);
    // Start and each later ContinueBuild add their own time, so the total leaves out the frames
    // between them.
    _lastBuildMs = 0.0;
    if (!Reuse(_pendingVertices, _pendingIndices, _pendingBoxes, _pendingLinks)) {
        std::string error;
        // The job takes copies, and the pending arrays stay behind for Accept to record as the
        // input of the finished mesh. The settings are kept as well, since the public fields may
        // change before the last tile is built.
        if (_job.Start(_pendingVertices, _pendingIndices, _pendingBoxes, _pendingLinks, Settings(), error, &_built))
            _jobSettings = Settings();
        else
            Refuse(error);
    }
    _lastBuildMs += MsSince(t0);
}

bool NavMeshSurface::ContinueBuild(long cells) {
    if (!_job.Started()) return true;
    const auto t0 = Clock::now();
    if (_job.Run(cells, buildThreads)) {
        NavMeshBlob blob;
        std::string error;
        // Finish ends the job whether or not it yields a mesh, so the return below reports true
        // after a failure too.
        const bool built = _job.Finish(blob, error);
        if (built)
            Accept(std::move(blob), _pendingVertices, _pendingIndices, _pendingBoxes, _pendingLinks, _jobSettings);
        else
            Refuse(error);
    }
    _lastBuildMs += MsSince(t0);
    return !_job.Started();
}

bool NavMeshSurface::Install(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                             const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links) {
    if (Reuse(vertices, indices, boxes, links)) return HasData();
    const NavBuildSettings settings = Settings();
    NavMeshBlob blob;
    std::string error;
    if (!NavMeshBuilder::Build(vertices, indices, boxes, links, settings, blob, error, &_built, buildThreads)) {
        Refuse(error);
        return false;
    }
    return Accept(std::move(blob), vertices, indices, boxes, links, settings);
}

bool NavMeshSurface::Reuse(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links) {
    _world = &GetScene().GetOrAddSystem<NavWorld>();
    _triangleCount = static_cast<int>(indices.size() / 3);
    _boxCount = static_cast<int>(boxes.size());
    const NavBuildSettings settings = Settings();
    // The comparison is exact and depends on order: the same colliders collected in another order
    // count as a change. Settings and boxes are compared before the triangle arrays, and the first
    // difference ends it.
    _lastBuildReused = !_built.Empty() && settings == _builtSettings && boxes == _builtBoxes &&
        indices == _builtIndices && vertices == _builtVertices && links == _builtLinks;
    if (_lastBuildReused) {
        if (HasData()) return true;
        // The mesh was removed or another surface's took its place. A clone is installed so that
        // `_built` remains for the next time; if the runtime refuses it, the caller goes on to a
        // full build.
        if (_world->InstallMesh(_built.Clone(), this)) return true;
        _lastBuildReused = false;
    }
    return false;
}

void NavMeshSurface::Refuse(const std::string& error) {
    // An empty `_built` keeps Reuse from bringing back the old mesh and gives the next build no
    // tiles to copy.
    _built = NavMeshBlob();
    _lastError = error;
    _polygonCount = 0;
    _linkCount = 0;
    _tileCount = 0;
    _reusedTiles = 0;
    _world->ClearMesh(this);
    Log::Error("navigation mesh of '" + Object().Name() + "' not built: " + error);
}

bool NavMeshSurface::Accept(NavMeshBlob blob, const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const std::vector<NavBox>& boxes, const std::vector<NavLinkSpec>& links,
                            const NavBuildSettings& settings) {
    // The copy and the counts must be taken before `blob` is moved into the runtime below.
    _built = blob.Clone();
    _builtVertices = vertices;
    _builtIndices = indices;
    _builtBoxes = boxes;
    _builtLinks = links;
    _builtSettings = settings;
    _polygonCount = blob.polygonCount;
    _linkCount = blob.linkCount;
    _tileCount = blob.TileCount();
    _reusedTiles = blob.ReusedTileCount();
    // With 5 links given and 3 connected, the warning reports 2.
    if (_linkCount < static_cast<int>(links.size()))
        Log::Warning("navigation mesh of '" + Object().Name() + "': " + std::to_string(links.size() - _linkCount) +
                     " link(s) start off the mesh and were left out");
    if (!_world->InstallMesh(std::move(blob), this)) {
        // Undoes what was recorded above, so that the next build with the same input runs in full
        // and does not match a mesh that was refused.
        _built = NavMeshBlob();
        _lastError = "the navigation runtime refused the mesh";
        _polygonCount = 0;
        _linkCount = 0;
        _tileCount = 0;
        _reusedTiles = 0;
        _world->ClearMesh(this);
        Log::Error("navigation mesh of '" + Object().Name() + "' not installed");
        return false;
    }
    _lastError.clear();
    return true;
}

void NavMeshSurface::RemoveData() {
    // Without this a later ContinueBuild would install a mesh after the removal. `_built` is kept,
    // so building again over the same input just reinstalls it.
    _job = NavMeshBuildJob();
    if (_world) _world->ClearMesh(this);
}

// Another surface may have installed its mesh in the same world since, hence the check of the
// owner.
bool NavMeshSurface::HasData() const { return _world && _world->HasMesh() && _world->MeshOwner() == this; }

}   // namespace br
