/*
 * Answers ray, swept-sphere and overlap queries in two stages: a broadphase walk hands each
 * candidate object to a visitor, which then tests the real shape. SweepSphere and SphereOverlaps
 * decide the shapes they support, and Bullet's slower general tests handle the rest. Directions
 * are brought to unit length first, so sweep parameters are world distances. The two sphere
 * queries share one query sphere kept in the world, which must be placed before any overlap test
 * and makes them unfit to run at the same time on one world.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SphereSweep.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {

// Longest query Bullet is asked for; rays given "infinity" are cut here.
constexpr float kMaxQueryDistance = 1e5f;
// A Bullet sweep hit this close to the start may be an overlap it failed to tell apart.
constexpr float kStartSlack = 1e-4f;

// Null for an object without a user pointer. Visitors must check for that before MakeHit, which
// dereferences the result.
Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

// Walks the broadphase along a swept sphere (radius 0: a ray), handing each candidate to fn.
template <class Fn> struct SweepWalk : btBroadphaseRayCallback {
    // Fills in what Bullet's tree walk reads from the callback. A zero component gets a huge
    // inverse instead of a division by zero. As dir has unit length, m_lambda_max is simply the
    // sweep's length.
    SweepWalk(const btVector3& dir, float length, Fn& f) : fn(f) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        fn(*static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    // Held by reference, so the visitor must outlive the walk; callers keep both as locals of the
    // same query.
    Fn& fn;
};

// The counterpart for a sphere that stays put: candidates are those whose broadphase box meets a
// fixed box.
template <class Fn> struct AabbWalk : btBroadphaseAabbCallback {
    explicit AabbWalk(Fn& f) : fn(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
        fn(*static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Fn& fn;
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    explicit AnyContact(const btCollisionObject* s) : self(s) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports closest points a little apart; only real contact counts.
        if (cp.getDistance() > 0.0f) return 0;
        // Keeps the first contact's point, and takes it from the other object's surface whichever
        // of the two Bullet lists first.
        if (!touching) point = w0->getCollisionObject() == self ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        touching = true;
        return 0;
    }
    const btCollisionObject* self;
    bool touching = false;
    btVector3 point{0, 0, 0};
};

// Looks the world up without adding one, so a query on a scene that has no physics leaves it that
// way and simply finds nothing.
PhysicsWorldImpl* WorldOf(Scene& scene) {
    PhysicsWorld* w = scene.GetSystem<PhysicsWorld>();
    return w ? &w->Internal() : nullptr;
}

// Does the query sphere, placed at the start, overlap o? Exact for primitives, Bullet's
// contact test for the rest.
bool StartOverlap(PhysicsWorldImpl& w, btCollisionObject& o, btVector3& point) {
    // The answer of SphereOverlaps counts only if it sets supported. Centre and radius are read
    // from the world's query sphere, so PlaceQuerySphere must have run for this query.
    bool supported = false;
    const bool overlaps =
        SphereOverlaps(o, w.queryObject.getWorldTransform().getOrigin(), w.querySphere.getRadius(), supported, point);
    if (supported) return overlaps;
    AnyContact cb(&w.queryObject);
    w.world.contactPairTest(&w.queryObject, &o, cb);
    point = cb.point;
    return cb.touching;
}

void PlaceQuerySphere(PhysicsWorldImpl& w, const btVector3& center, float radius) {
    w.querySphere.setUnscaledRadius(radius);
    w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
}

// The collider must be non-null. The normal is copied as given, so callers bring it to unit length
// first where needed.
RaycastHit MakeHit(const btCollisionObject& o, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.collider = ColliderOf(&o);
    h.object = &h.collider->Object();
    h.point = ToVec(point);
    h.normal = ToVec(normal);
    h.distance = distance;
    return h;
}

// The limit applies to the squared length, so vectors no longer than about 1e-6 give the fallback
// rather than a division by almost nothing.
btVector3 Unit(const btVector3& v, const btVector3& fallback) {
    const float len2 = v.length2();
    return len2 > 1e-12f ? v / std::sqrt(len2) : fallback;
}

}   // namespace

bool Physics::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      const Collider* ignore) {
    PhysicsWorldImpl* w = WorldOf(scene);
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values. On this and every other false return, hit is left unchanged.
    if (!w || !(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    // An infinite distance times a zero direction component would make the ray's end NaN.
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / len);
    float best = dist;
    const btCollisionObject* found = nullptr;
    btVector3 point, normal;
    // best shrinks with each accepted hit and is passed as the length of the next test, so later
    // candidates need only be searched up to the closest hit so far. The broadphase walk itself
    // keeps the full length.
    auto visit = [&](btCollisionObject& o) {
        const Collider* c = ColliderOf(&o);
        if (!c || c == ignore) return;
        SweepContact sc;
        switch (SweepSphere(o, from, dir, best, 0.0f, sc)) {
        case SweepOutcome::Hit:
            if (!found || sc.t < best) {
                best = sc.t;
                found = &o;
                point = sc.point;
                normal = sc.normal;
            }
            break;
        case SweepOutcome::Unsupported: {
            const btVector3 to = from + dir * best;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &o, o.getCollisionShape(),
                                            o.getWorldTransform(), cb);
            // The fraction refers to the segment already cut to best: with best at 10, a fraction
            // of 0.25 gives a new best of 2.5.
            if (cb.hasHit() && (!found || cb.m_closestHitFraction * best < best)) {
                best *= cb.m_closestHitFraction;
                found = &o;
                point = cb.m_hitPointWorld;
                // A normal too short to scale is replaced by one facing back along the ray.
                normal = Unit(cb.m_hitNormalWorld, -dir);
            }
            break;
        }
        default:   // a ray starting inside a shape does not hit it
            break;
        }
    };
    SweepWalk<decltype(visit)> walk(dir, dist, visit);
    w->broadphase.rayTest(from, from + dir * dist, walk);
    if (!found) return false;
    hit = MakeHit(*found, point, normal, best);
    return true;
}

int Physics::SphereCastAll(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                           std::vector<RaycastHit>& hits, bool includeStartOverlaps, const Collider* ignore) {
    hits.clear();
    PhysicsWorldImpl* w = WorldOf(scene);
    if (!w || !(radius > 0.0f)) return 0;
    const float len = glm::length(direction);
    // With no usable direction or distance the query becomes a plain overlap test at the origin.
    // dir is then zero, and so are the normals of the overlaps reported.
    const bool sweeps = len > 1e-12f && maxDistance > 0.0f;
    const btVector3 dir = sweeps ? ToBt(direction / len) : btVector3(0, 0, 0);
    const float dist = sweeps ? std::min(maxDistance, kMaxQueryDistance) : 0.0f;
    const btVector3 from = ToBt(origin);
    PlaceQuerySphere(*w, from, radius);

    // Colliders the sphere overlaps before it moves either come first at distance 0 or are
    // left out, whatever a sweep would say of them.
    auto visit = [&](btCollisionObject& o) {
        const Collider* c = ColliderOf(&o);
        if (!c || c == ignore) return;
        SweepContact sc;
        const SweepOutcome outcome = SweepSphere(o, from, dir, dist, radius, sc);
        // A start overlap ends the matter for this collider whether or not it is wanted, which
        // keeps it to one hit at most.
        if (outcome == SweepOutcome::StartOverlap) {
            if (includeStartOverlaps) hits.push_back(MakeHit(o, sc.point, -dir, 0.0f));
            return;
        }
        if (outcome == SweepOutcome::Hit) {
            hits.push_back(MakeHit(o, sc.point, sc.normal, sc.t));
            return;
        }
        if (outcome == SweepOutcome::Miss) return;
        // Meshes and hulls. Bullet's sweep reports some start overlaps at 0 and misses others,
        // so those wanted are found by a contact test first.
        btVector3 point;
        // This has to come before the sweep: a collider overlapped at the start would otherwise be
        // listed at whatever distance Bullet's sweep gave, or not at all.
        if (includeStartOverlaps && StartOverlap(*w, o, point)) {
            hits.push_back(MakeHit(o, point, -dir, 0.0f));
            return;
        }
        if (!sweeps) return;
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), from + dir * dist);
        btCollisionWorld::ClosestConvexResultCallback cb(start.getOrigin(), end.getOrigin());
        btCollisionWorld::objectQuerySingle(&w->querySphere, start, end, &o, o.getCollisionShape(),
                                            o.getWorldTransform(), cb, 0.0f);
        if (!cb.hasHit()) return;
        const float t = cb.m_closestHitFraction * dist;
        // When overlaps are unwanted, the contact test is run only for hits suspiciously near the
        // start. With dist 2 and a fraction of 0.00001, t is 0.00002, below kStartSlack, so the
        // test decides; a sphere merely starting very close to the surface keeps its hit.
        if (!includeStartOverlaps && t < kStartSlack && StartOverlap(*w, o, point)) return;
        hits.push_back(MakeHit(o, cb.m_hitPointWorld, Unit(cb.m_hitNormalWorld, -dir), t));
    };
    if (sweeps) {
        SweepWalk<decltype(visit)> walk(dir, dist, visit);
        // The two corner vectors widen the walk by the radius. Without them, colliders the sphere
        // only grazes, whose boxes the centre line misses, would never reach the visitor.
        w->broadphase.rayTest(from, from + dir * dist, walk, btVector3(-radius, -radius, -radius),
                              btVector3(radius, radius, radius));
    } else if (includeStartOverlaps) {
        // If neither a sweep nor start overlaps are wanted, no walk is made and hits stays empty.
        AabbWalk<decltype(visit)> walk(visit);
        w->broadphase.aabbTest(from - btVector3(radius, radius, radius), from + btVector3(radius, radius, radius),
                               walk);
    }
    // Insertion sort: stable (equal distances keep the broadphase's order, so runs repeat) and
    // without the buffer std::stable_sort would allocate.
    for (std::size_t i = 1; i < hits.size(); ++i)
        for (std::size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    return static_cast<int>(hits.size());
}

// Results keep the broadphase's order and are not sorted by distance. out is cleared before the
// early return, so a missing world or a radius that is not positive leaves it empty rather than
// stale.
int Physics::OverlapSphere(Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out,
                           const Collider* ignore) {
    out.clear();
    PhysicsWorldImpl* w = WorldOf(scene);
    if (!w || !(radius > 0.0f)) return 0;
    const btVector3 c = ToBt(center);
    PlaceQuerySphere(*w, c, radius);
    auto visit = [&](btCollisionObject& o) {
        Collider* col = ColliderOf(&o);
        btVector3 point;
        // The walk below searches the cube around the sphere, so a collider near one of its
        // corners can be a candidate without touching; StartOverlap sorts those out.
        if (col && col != ignore && StartOverlap(*w, o, point)) out.push_back(col);
    };
    AabbWalk<decltype(visit)> walk(visit);
    w->broadphase.aabbTest(c - btVector3(radius, radius, radius), c + btVector3(radius, radius, radius), walk);
    return static_cast<int>(out.size());
}

}   // namespace br
