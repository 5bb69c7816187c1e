#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {

// Longest query Bullet is asked for; rays given "infinity" are cut here.
constexpr float kMaxQueryDistance = 1e5f;

Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

bool Accepts(const btBroadphaseProxy* proxy, const Collider* ignore) {
    const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return c && c != ignore;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, const Collider* ig)
        : ClosestRayResultCallback(from, to), ignore(ig) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, ignore); }
    const Collider* ignore;
};

// Every object the sweep touches, once each at its earliest fraction.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    SweepAll(std::vector<PhysicsWorldImpl::SweepHit>& h, const Collider* ig) : hits(h), ignore(ig) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, ignore); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        for (auto& h : hits)
            if (h.object == r.m_hitCollisionObject) {
                if (r.m_hitFraction < h.fraction) {
                    h.fraction = r.m_hitFraction;
                    h.point = r.m_hitPointLocal;
                    h.normal = normal;
                }
                // Mesh triangles further along than this object's best need not be tested.
                return h.fraction;
            }
        hits.push_back({r.m_hitCollisionObject, r.m_hitFraction, r.m_hitPointLocal, normal});
        // Keep m_closestHitFraction at 1 so every other object is still reported.
        return r.m_hitFraction;
    }
    std::vector<PhysicsWorldImpl::SweepHit>& hits;
    const Collider* ignore;
};

struct OverlapAll : btCollisionWorld::ContactResultCallback {
    OverlapAll(std::vector<PhysicsWorldImpl::OverlapHit>& h, const btCollisionObject* s, const Collider* ig)
        : hits(h), self(s), ignore(ig) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, ignore); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        for (const auto& h : hits)
            if (h.object == other) return 0;
        hits.push_back({other, selfFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()});
        return 0;
    }
    std::vector<PhysicsWorldImpl::OverlapHit>& hits;
    const btCollisionObject* self;
    const Collider* ignore;
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        touching = true;
        return 0;
    }
    bool touching = false;
};

PhysicsWorldImpl* WorldOf(Scene& scene) {
    PhysicsWorld* w = scene.GetSystem<PhysicsWorld>();
    return w ? &w->Internal() : nullptr;
}

void PlaceQuerySphere(PhysicsWorldImpl& w, const Vec3& center, float radius) {
    w.querySphere.setUnscaledRadius(radius);
    w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
}

void FindOverlaps(PhysicsWorldImpl& w, const Vec3& center, float radius, const Collider* ignore) {
    w.overlapHits.clear();
    PlaceQuerySphere(w, center, radius);
    OverlapAll cb(w.overlapHits, &w.queryObject, ignore);
    w.world.contactTest(&w.queryObject, cb);
}

bool OverlapsQuerySphere(PhysicsWorldImpl& w, const btCollisionObject* o) {
    // Exact tests for the primitives levels are made of; Bullet's general one for the rest.
    const btVector3 center = w.queryObject.getWorldTransform().getOrigin();
    const float r = w.querySphere.getRadius();
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 local = t.invXform(center);
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 closest(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                                btClamped(local.z(), -h.z(), h.z()));
        return (local - closest).length2() <= r * r;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float sum = r + static_cast<const btSphereShape*>(shape)->getRadius();
        return (center - t.getOrigin()).length2() <= sum * sum;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btVector3 local = t.invXform(center);
        const float half = capsule->getHalfHeight();
        const btVector3 axisPoint(0.0f, btClamped(local.y(), -half, half), 0.0f);
        const float sum = r + capsule->getRadius();
        return (local - axisPoint).length2() <= sum * sum;
    }
    default:
        break;
    }
    AnyContact cb;
    w.world.contactPairTest(&w.queryObject, const_cast<btCollisionObject*>(o), cb);
    return cb.touching;
}

RaycastHit MakeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.collider = ColliderOf(o);
    h.object = &h.collider->Object();
    h.point = ToVec(point);
    h.normal = ToVec(normal);
    h.distance = distance;
    return h;
}

} // namespace

bool Physics::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      const Collider* ignore) {
    PhysicsWorldImpl* w = WorldOf(scene);
    const float len = glm::length(direction);
    if (!w || !(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * dist);
    ClosestRay cb(from, to, ignore);
    w->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const btVector3 n = cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : -ToBt(dir);
    hit = MakeHit(cb.m_collisionObject, cb.m_hitPointWorld, n, cb.m_closestHitFraction * dist);
    return true;
}

int Physics::SphereCastAll(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                           std::vector<RaycastHit>& hits, bool includeStartOverlaps, const Collider* ignore) {
    hits.clear();
    PhysicsWorldImpl* w = WorldOf(scene);
    if (!w || !(radius > 0.0f)) return 0;
    const float len = glm::length(direction);
    const bool sweeps = len > 1e-12f && maxDistance > 0.0f;
    const Vec3 dir = sweeps ? direction / len : Vec3(0.0f);
    const float dist = sweeps ? std::min(maxDistance, kMaxQueryDistance) : 0.0f;

    // Colliders the sphere already overlaps either lead the list at distance 0 or are left out,
    // whatever the sweep says of them: Bullet reports some of them at fraction 0 and others
    // not at all.
    if (includeStartOverlaps) {
        FindOverlaps(*w, origin, radius, ignore);
        for (const auto& o : w->overlapHits) hits.push_back(MakeHit(o.object, o.point, ToBt(-dir), 0.0f));
    } else {
        w->overlapHits.clear();
    }

    if (sweeps) {
        w->sweepHits.clear();
        w->querySphere.setUnscaledRadius(radius);
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
        SweepAll cb(w->sweepHits, ignore);
        w->world.convexSweepTest(&w->querySphere, from, to, cb);
        const std::size_t firstSwept = hits.size();
        bool placed = false;
        for (const auto& s : w->sweepHits) {
            bool overlapped = false;
            for (const auto& o : w->overlapHits) overlapped = overlapped || o.object == s.object;
            // Only a hit at the very start can be an overlap (a later first contact means the
            // sphere was clear before it); test just those.
            if (!includeStartOverlaps && s.fraction * dist < 1e-4f) {
                if (!placed) PlaceQuerySphere(*w, origin, radius);
                placed = true;
                overlapped = OverlapsQuerySphere(*w, s.object);
            }
            if (overlapped) continue;
            hits.push_back(MakeHit(s.object, s.point, s.normal.length2() > 0 ? s.normal.normalized() : s.normal,
                                   s.fraction * dist));
        }
        // Insertion sort: stable (equal distances keep Bullet's order, so runs repeat) and
        // without the buffer std::stable_sort would allocate.
        for (std::size_t i = firstSwept + 1; i < hits.size(); ++i)
            for (std::size_t j = i; j > firstSwept && hits[j].distance < hits[j - 1].distance; --j)
                std::swap(hits[j], hits[j - 1]);
    }
    return static_cast<int>(hits.size());
}

int Physics::OverlapSphere(Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out, const Collider* ignore) {
    out.clear();
    PhysicsWorldImpl* w = WorldOf(scene);
    if (!w || !(radius > 0.0f)) return 0;
    FindOverlaps(*w, center, radius, ignore);
    for (const auto& o : w->overlapHits) out.push_back(ColliderOf(o.object));
    return static_cast<int>(out.size());
}

} // namespace br
