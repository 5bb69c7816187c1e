#include "platform/navigation/NavMeshSurface.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
} // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    if (_world) _world->ClearMesh(this);
}

NavBuildSettings NavMeshSurface::Settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.partition = partition;
    return s;
}

void NavMeshSurface::CollectGeometry(std::vector<Vec3>& vertices, std::vector<int>& indices,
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
        c->GetWorldTriangles(vertices, indices);
    }
    for (const NavLink* l : navLinks) {
        if (!l->IsActiveAndEnabled()) continue;
        NavLinkSpec spec;
        spec.start = l->WorldStart();
        spec.end = l->WorldEnd();
        spec.radius = l->radius;
        spec.bidirectional = l->bidirectional;
        spec.userId = static_cast<std::uint32_t>(links.size());
        links.push_back(spec);
    }
}

bool NavMeshSurface::BuildNavMesh() {
    const auto t0 = Clock::now();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavLinkSpec> links;
    CollectGeometry(vertices, indices, links);
    const bool ok = Install(vertices, indices, links);
    _lastBuildMs = MsSince(t0);
    return ok;
}

bool NavMeshSurface::BuildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const std::vector<NavLinkSpec>& links) {
    const auto t0 = Clock::now();
    const bool ok = Install(vertices, indices, links);
    _lastBuildMs = MsSince(t0);
    return ok;
}

bool NavMeshSurface::Install(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                             const std::vector<NavLinkSpec>& links) {
    _world = &GetScene().GetOrAddSystem<NavWorld>();
    _triangleCount = static_cast<int>(indices.size() / 3);
    NavMeshBlob blob;
    std::string error;
    if (!NavMeshBuilder::Build(vertices, indices, links, Settings(), blob, error)) {
        _lastError = error;
        _polygonCount = 0;
        _linkCount = 0;
        _world->ClearMesh(this);
        Log::Error("navigation mesh of '" + Object().Name() + "' not built: " + error);
        return false;
    }
    _polygonCount = blob.polygonCount;
    _linkCount = blob.linkCount;
    if (_linkCount < static_cast<int>(links.size()))
        Log::Warning("navigation mesh of '" + Object().Name() + "': " + std::to_string(links.size() - _linkCount) +
                     " link(s) start off the mesh and were left out");
    if (!_world->InstallMesh(std::move(blob), this)) {
        _lastError = "the navigation runtime refused the mesh";
        _polygonCount = 0;
        _linkCount = 0;
        _world->ClearMesh(this);
        Log::Error("navigation mesh of '" + Object().Name() + "' not installed");
        return false;
    }
    _lastError.clear();
    return true;
}

void NavMeshSurface::RemoveData() {
    if (_world) _world->ClearMesh(this);
}

bool NavMeshSurface::HasData() const { return _world && _world->HasMesh() && _world->MeshOwner() == this; }

} // namespace br
