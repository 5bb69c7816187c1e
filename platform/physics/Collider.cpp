/*
 * Keeps a scene object's shape, trigger flag and material, and passes changes on to the physics
 * world through a ColliderProxy that exists as long as the component does. The shape setters store
 * their values first and then go through ShapeChanged, which rebuilds a registered collider at
 * once and otherwise marks the shape for building. Enabling registers with the scene's
 * PhysicsWorld, and disabling or destruction takes the collider out again. Bounds come from the
 * built Bullet shape, while the triangle export works from the stored dimensions and points and
 * needs no built shape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMemory.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <LinearMath/btConvexHullComputer.h>
#pragma GCC diagnostic pop

namespace br {

using Mat3 = glm::mat3;

// The comma operator runs Install before the proxy is made, so whatever Bullet allocates for this
// collider already goes through BulletMemory.
Collider::Collider() : _proxy((BulletMemory::Install(), std::make_unique<ColliderProxy>())) {}

// The proxy is a member and so still exists while this body runs. The registered check leaves out
// colliders that never joined or have already left.
Collider::~Collider() {
    if (_world && _proxy->registered) _world->Internal().RemoveCollider(*this, true);
}

// _world is set here and stays set after OnDisable, so a non-null _world does not mean the
// collider is registered. That is why other methods also test _proxy->registered.
void Collider::OnEnable() {
    _world = &GetScene().GetOrAddSystem<PhysicsWorld>();
    _world->Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Internal().RemoveCollider(*this, false);
}

// Call this after the new dimensions are stored, since the build reads them. The dirty mark comes
// first so that a mesh or hull changed outside the world, which is not built here, is still known
// to be out of date.
void Collider::ShapeChanged() {
    _proxy->shapeDirty = true;
    if (_world && _proxy->registered) {
        _world->Internal().RebuildCollider(*this);
        return;
    }
    // A simple shape set while out of the world is built now, at its present scale: a collider
    // made ahead under a hidden object (a pooled brick) then joins the world in a race without
    // building one. Joining at another scale builds it again, as before.
    if (_shape == ColliderShape::Box || _shape == ColliderShape::Sphere || _shape == ColliderShape::Capsule)
        PhysicsWorldImpl::BuildShape(*this, Object().LossyScale());
}

void Collider::SetBox(Vec3 size, Vec3 center) {
    _shape = ColliderShape::Box;
    _size = size;
    _center = center;
    ShapeChanged();
}

void Collider::SetSphere(float radius, Vec3 center) {
    _shape = ColliderShape::Sphere;
    _radius = radius;
    _center = center;
    ShapeChanged();
}

void Collider::SetCapsule(float radius, float height, Vec3 center) {
    _shape = ColliderShape::Capsule;
    _radius = radius;
    _height = height;
    _center = center;
    ShapeChanged();
}

void Collider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    _shape = ColliderShape::Mesh;
    _points = std::move(vertices);
    _indices = std::move(indices);
    // Mesh points carry their own position, so a centre left from an earlier box or sphere must
    // not linger in Center().
    _center = Vec3(0.0f);
    ShapeChanged();
}

void Collider::SetConvex(std::vector<Vec3> points) {
    _shape = ColliderShape::Convex;
    _points = std::move(points);
    // Indices left from an earlier mesh would refer to points that have just been replaced.
    _indices.clear();
    _center = Vec3(0.0f);
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again returns before the rebuild below. Outside the world only the
    // flag is stored.
    if (_trigger == trigger) return;
    _trigger = trigger;
    if (_world && _proxy->registered) _world->Internal().RebuildCollider(*this);
}

void Collider::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    PhysicsWorldImpl::ApplyMaterial(*this);
}

void Collider::SetBounciness(float bounciness) {
    // Held to 0..1, so 1.5 is stored as 1 and -0.2 as 0.
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    PhysicsWorldImpl::ApplyMaterial(*this);
}

// In the world the body recorded in the proxy is the answer, even when it is null. Outside it the
// proxy's record is not used and the body is searched for on each call.
Rigidbody* Collider::AttachedBody() const {
    if (_proxy->kind != ProxyKind::None) return _proxy->body;
    return PhysicsWorldImpl::FindBody(*this);
}

bool Collider::InWorld() const { return _proxy->kind != ProxyKind::None; }

// Outside the world the shape may be dirty or built for another scale, so it is built here on
// demand, which is why a const method casts its constness away. The scale test is exact: any
// difference builds again. When false is returned, min and max are left as they were.
bool Collider::WorldBounds(Vec3& min, Vec3& max) const {
    ColliderProxy& p = *_proxy;
    const SceneObject& o = Object();
    if (p.kind == ProxyKind::None) {
        const Vec3 scale = o.LossyScale();
        if (p.shapeDirty || p.builtScale != scale) PhysicsWorldImpl::BuildShape(const_cast<Collider&>(*this), scale);
    }
    if (!p.shape) return false;
    btVector3 lo, hi;
    p.shape->getAabb(PhysicsWorldImpl::ObjectTransform(o, p.offset), lo, hi);
    min = ToVec(lo);
    max = ToVec(hi);
    return true;
}

namespace {

// Appends a capsule's surface (a sphere when cylinderHalf is 0), faces outward.
void AppendCapsule(const Mat4& m, Vec3 center, float radius, float cylinderHalf, std::vector<Vec3>& v,
                   std::vector<int>& idx) {
    // Vertices go in as bottom pole, rings of 12, top pole. A sphere has 4 + 3 = 7 rings, so 86
    // vertices and 168 triangles; a capsule has 8 rings, so 98 vertices and 192 triangles.
    constexpr int kSegments = 12;
    constexpr int kRingsPerHalf = 4;
    constexpr float kHalfPi = 1.5707963f;
    const int bottomPole = static_cast<int>(v.size());
    auto add = [&](Vec3 local) { v.push_back(Vec3(m * Vec4(center + local, 1.0f))); };
    add(Vec3(0.0f, -cylinderHalf - radius, 0.0f));
    // Ring rows from the bottom up; a sphere shares one equator between its halves.
    int rings = 0;
    auto addRing = [&](float angle, float yOffset) {
        for (int s = 0; s < kSegments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kSegments;
            const float r = std::cos(angle) * radius;
            add(Vec3(std::cos(a) * r, std::sin(angle) * radius + yOffset, std::sin(a) * r));
        }
        ++rings;
    };
    // The angle is a latitude: k = 1..4 gives -67.5, -45, -22.5 and 0 degrees. k = 0 would
    // collapse onto the pole added above.
    for (int k = 1; k <= kRingsPerHalf; ++k) addRing(-kHalfPi + kHalfPi * k / kRingsPerHalf, -cylinderHalf);
    // A capsule starts again at 0 degrees, and the two equators, one at each end of the cylinder,
    // bound its straight wall. A sphere starts at 22.5 degrees, as a second equator would coincide
    // with the first.
    for (int k = cylinderHalf > 0.0f ? 0 : 1; k < kRingsPerHalf; ++k)
        addRing(kHalfPi * k / kRingsPerHalf, cylinderHalf);
    const int topPole = static_cast<int>(v.size());
    add(Vec3(0.0f, cylinderHalf + radius, 0.0f));
    // The modulo closes the ring: for s = 11 the neighbour s + 1 = 12 wraps to 0. Counting from
    // bottomPole keeps the indices right when the buffer already holds other vertices.
    auto ring = [&](int r, int s) { return bottomPole + 1 + r * kSegments + s % kSegments; };
    for (int s = 0; s < kSegments; ++s) {
        idx.insert(idx.end(), {bottomPole, ring(0, s), ring(0, s + 1)});
        for (int r = 0; r + 1 < rings; ++r) {
            idx.insert(idx.end(), {ring(r, s), ring(r + 1, s), ring(r, s + 1)});
            idx.insert(idx.end(), {ring(r, s + 1), ring(r + 1, s), ring(r + 1, s + 1)});
        }
        idx.insert(idx.end(), {ring(rings - 1, s), topPole, ring(rings - 1, s + 1)});
    }
}

}   // namespace

void Collider::GetWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Remembers where this collider's triangles begin, so that the swap below leaves those of
    // earlier colliders in a shared buffer alone.
    const std::size_t firstIndex = indices.size();
    AppendLocalTriangles(vertices, indices);
    // A mirroring scale turns the faces inside out; swap two corners to face out again.
    if (glm::determinant(Mat3(Object().LocalToWorld())) < 0.0f)
        for (std::size_t i = firstIndex; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

// The vertices come out in world space, already multiplied by the object's matrix; only the
// winding is still that of the unmirrored shape, which GetWorldTriangles corrects.
void Collider::AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Mat4& m = Object().LocalToWorld();
    const int base = static_cast<int>(vertices.size());
    switch (_shape) {
    case ColliderShape::None: return;
    case ColliderShape::Box: {
        const Vec3 h = _size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i pick the positive side of x, y and z: corner 5 (binary 101) is
            // +x, -y, +z. The face table relies on this numbering.
            const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            vertices.push_back(Vec3(m * Vec4(_center + corner, 1.0f)));
        }
        // Counter-clockwise seen from outside, so (b - a) x (c - a) faces out.
        static constexpr int kFaces[12][3] = {
            {0, 4, 6}, {0, 6, 2},   // -X
            {1, 3, 7}, {1, 7, 5},   // +X
            {0, 1, 5}, {0, 5, 4},   // -Y
            {2, 6, 7}, {2, 7, 3},   // +Y
            {0, 2, 3}, {0, 3, 1},   // -Z
            {4, 5, 7}, {4, 7, 6},   // +Z
        };
        for (const auto& f : kFaces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
        return;
    }
    case ColliderShape::Sphere: AppendCapsule(m, _center, _radius, 0.0f, vertices, indices); return;
    case ColliderShape::Capsule: {
        // Half the straight part: height 2 and radius 0.5 give 0.5. A height below twice the
        // radius gives 0, hence a plain sphere.
        const float half = std::max(0.0f, _height * 0.5f - _radius);
        AppendCapsule(m, _center, _radius, half, vertices, indices);
        return;
    }
    case ColliderShape::Mesh: {
        for (const Vec3& p : _points) vertices.push_back(Vec3(m * Vec4(p, 1.0f)));
        const std::size_t n = _points.size();
        // One or two leftover indices at the end are ignored, and a triangle naming a vertex
        // beyond the points is dropped whole.
        for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
            if (_indices[i] >= n || _indices[i + 1] >= n || _indices[i + 2] >= n) continue;
            indices.insert(indices.end(),
                           {base + static_cast<int>(_indices[i]), base + static_cast<int>(_indices[i + 1]),
                            base + static_cast<int>(_indices[i + 2])});
        }
        return;
    }
    case ColliderShape::Convex: {
        if (_points.size() < 4) return;
        std::vector<float> coords;
        coords.reserve(_points.size() * 3);
        for (const Vec3& p : _points) coords.insert(coords.end(), {p.x, p.y, p.z});
        btConvexHullComputer hull;
        // The points are tightly packed, three floats each, and the two zeros ask for a hull that
        // is not shrunk.
        hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(_points.size()), 0.0f, 0.0f);
        if (hull.vertices.size() < 4) return;   // flat or degenerate
        for (int i = 0; i < hull.vertices.size(); ++i)
            vertices.push_back(Vec3(m * Vec4(ToVec(hull.vertices[i]), 1.0f)));
        for (int f = 0; f < hull.faces.size(); ++f) {
            // Each face is a loop of edges; fan it from its first vertex.
            const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
            // For a loop a, b, c, d the walk starts at edge b-c and emits (a, b, c) and (a, c, d),
            // then stops at d-a because that edge leads back to a. The numbers are those of the
            // hull's own vertices, not of _points.
            const int a = first->getSourceVertex();
            const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
            while (e->getTargetVertex() != a) {
                indices.insert(indices.end(), {base + a, base + e->getSourceVertex(), base + e->getTargetVertex()});
                e = e->getNextEdgeOfFace();
            }
        }
        return;
    }
    }
}

}   // namespace br
