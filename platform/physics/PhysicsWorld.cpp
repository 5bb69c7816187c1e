#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/BulletMemory.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

namespace {

// A solid pair counts as touching once its closest points are this near (Bullet keeps contact
// points a little before they touch); a trigger needs real overlap. A pair already touching
// stays so while Bullet keeps any point, which keeps begin events from flickering.
constexpr float kSolidTouch = 0.01f;
constexpr float kTriggerTouch = 0.0f;
constexpr float kMinDimension = 1e-3f;
constexpr float kMinMass = 1e-4f;
// Room made when a world is created, above what the largest level and its bricks reach.
constexpr int kColliderRoom = 8192;
constexpr int kSolverBodyRoom = 1024;
constexpr int kContactRoom = 2048;
// Pairs of overlapping bounds the broadphase keeps: the largest levels pass 4096 with their
// loose bricks laid out.
constexpr int kPairRoom = 8192;
// Contact manifolds live at once without the heap: one for every pair that passes the filter.
// A column of bricks knocked down falls as one heap of bodies touching each other, so 200
// races in a row peak near 2200 pairs. Bullet's own pool would write every one of its
// elements when a world is made (3.6 MB touched at each start), so it holds one and the rest
// come from room kept for them in Bullet's block lists, touched after the start.
constexpr int kManifoldRoom = 4096;
// The manifolds' room becomes resident this many pages a step (a few microseconds), all of it
// within the first seconds: resident memory then stays flat however many pairs a race makes.
constexpr std::size_t kRoomPagesPerStep = 16;
// Pair algorithms, one per pair too; small enough for Bullet's pool to hold them.
constexpr int kAlgorithmRoom = 4096;
// Fewer new broadphase leaves than this never pay for rebuilding its trees.
constexpr int kOptimizeMinBurst = 64;

btDefaultCollisionConstructionInfo PoolRoom() {
    // Bullet's lists are set up before the world's parts allocate anything.
    BulletMemory::Install();
    BulletMemory::Reserve(sizeof(btPersistentManifold), kManifoldRoom);
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;   // past it Bullet asks the lists
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmRoom;
    return info;
}

btRigidBody::btRigidBodyConstructionInfo EmptyInfo(btCollisionShape* shape) {
    return btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape);
}

bool ScaleDiffers(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    return d.x > 1e-5f || d.y > 1e-5f || d.z > 1e-5f;
}

Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

// The pair cache grows its pair array and hash tables to the most pairs ever overlapping and
// keeps them; it takes no room up front, so pairs between stand-in proxies are added and
// removed once. Room changes no pair's order, so nothing the world computes.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int room) {
    // The room doubles as pairs come, so one past half the room reaches it.
    const int pairs = room / 2 + 1;
    int proxies = 2;
    while (proxies * (proxies - 1) / 2 < pairs) ++proxies;
    std::vector<btBroadphaseProxy> standIns(static_cast<std::size_t>(proxies));
    for (int i = 0; i < proxies; ++i) {
        btBroadphaseProxy& p = standIns[static_cast<std::size_t>(i)];
        p.m_uniqueId = -1 - i;   // clear of the broadphase's own ids
        p.m_collisionFilterGroup = -1;
        p.m_collisionFilterMask = -1;
    }
    int added = 0;
    for (int i = 0; i < proxies && added < pairs; ++i)
        for (int j = i + 1; j < proxies && added < pairs; ++j, ++added)
            cache.addOverlappingPair(&standIns[static_cast<std::size_t>(i)], &standIns[static_cast<std::size_t>(j)]);
    btBroadphasePairArray& all = cache.getOverlappingPairArray();
    while (all.size() > 0) {
        const btBroadphasePair last = all[all.size() - 1];
        cache.removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher);
    }
}

}   // namespace

ColliderProxy::ColliderProxy() : own(EmptyInfo(nullptr)) {}
ColliderProxy::~ColliderProxy() = default;

BodyState::BodyState() : rigid(EmptyInfo(&empty)) {
    rigid.setUserPointer(nullptr);
    rigid.setSleepingThresholds(0.05f, 0.05f);
    // A body made ahead and first shown in a race attaches its colliders then.
    attached.reserve(4);
}
BodyState::~BodyState() = default;

// ---- pair filter ------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // The flags first: most candidates are bricks among bricks and floors, turned away here
    // without a look at their colliders.
    const int fa = oa->getUserIndex();
    const int fb = ob->getUserIndex();
    if (!((fa | fb) & kProxyDynamic)) {
        // Neither side simulated: only a solid moved body entering a trigger reports anything.
        // Static scenery never meets static scenery, nor a kinematic trigger (a brick on a floor).
        const bool aSolidBody = (fa & kProxyBodied) && !(fa & kProxyTrigger);
        const bool bSolidBody = (fb & kProxyBodied) && !(fb & kProxyTrigger);
        if (!(aSolidBody && (fb & kProxyTrigger)) && !(bSolidBody && (fa & kProxyTrigger))) return false;
    }
    const Collider* ca = ColliderOf(oa);
    const Collider* cb = ColliderOf(ob);
    if (!ca || !cb) return false;   // a body with no collider touches nothing
    const Rigidbody* ba = ca->AttachedBody();
    return !ba || ba != cb->AttachedBody();   // parts of one body never meet
}

// ---- world ------------------------------------------------------------------------------------

// Bullet's allocator is set before the world's parts allocate their pools.
PhysicsWorld::PhysicsWorld() : _impl((BulletMemory::Install(), std::make_unique<PhysicsWorldImpl>(*this))) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _impl->SetGravity(gravity);
}

void PhysicsWorld::PhysicsStep(Scene& scene, float dt) {
    (void)scene;
    _impl->Step(dt);
}

void PhysicsWorld::SyncTransforms() { _impl->SyncTransforms(); }

std::size_t PhysicsWorld::ColliderCount() const {
    std::size_t n = 0;
    for (const Collider* c : _impl->colliders) n += c->InWorld() ? 1 : 0;
    return n;
}

std::size_t PhysicsWorld::BodyCount() const {
    std::size_t n = 0;
    for (const Rigidbody* rb : _impl->bodies) n += rb->InWorld() ? 1 : 0;
    return n;
}

std::size_t PhysicsWorld::PeakManifolds() const { return static_cast<std::size_t>(_impl->peakManifolds); }
std::size_t PhysicsWorld::ManifoldRoom() { return kManifoldRoom; }

void ReservedSolver::Reserve(int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);   // up to two per contact
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
    m_tmpSolverNonContactConstraintPool.reserve(64);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderNonContactConstraintPool.reserve(64);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
    m_tmpConstraintSizesPool.reserve(64);
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o)
    : owner(o), config(PoolRoom()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(ToBt(o.Gravity()));
    // Sleeping and static objects keep their bounds; we refresh those we move ourselves.
    world.setForceUpdateAllAabbs(false);
    ReservePairs(*world.getPairCache(), dispatcher, kPairRoom);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    queryObject.setCollisionShape(&querySphere);
    colliders.reserve(kColliderRoom);
    followers.reserve(kColliderRoom / 8);
    movedObjects.reserve(kColliderRoom / 4);
    movedColliders.reserve(kColliderRoom / 4);
    solver.Reserve(kSolverBodyRoom, kContactRoom);
    // The island finder's union-find only grows with the objects in the world: sized as
    // large once, a later reset to fewer keeps the room.
    world.getSimulationIslandManager()->getUnionFind().allocate(kColliderRoom);
    bodies.reserve(256);
    previousPairs.reserve(256);
    currentPairs.reserve(256);
    events.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components normally leave before the world goes; cut any that remain loose.
    for (Collider* c : colliders) {
        ColliderProxy& p = *c->_proxy;
        if (p.kind == ProxyKind::Static || p.kind == ProxyKind::Follower) world.removeRigidBody(&p.own);
        p.kind = ProxyKind::None;
        p.registered = false;
        p.body = nullptr;
        c->_world = nullptr;
    }
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->_body;
        if (b.inBullet) world.removeRigidBody(&b.rigid);
        b.inBullet = false;
        b.registered = false;
        b.primary = nullptr;
        b.attached.clear();
        rb->_world = nullptr;
    }
}

void PhysicsWorldImpl::SetGravity(const Vec3& g) {
    // Bodies take the new value at the next step (ApplyBodySettings compares it).
    world.setGravity(ToBt(g));
}

btTransform PhysicsWorldImpl::ObjectTransform(const SceneObject& o, const btVector3& offset) {
    const btQuaternion q = ToBt(o.Rotation());
    btTransform t(q, ToBt(o.Position()));
    t.setOrigin(t.getOrigin() + quatRotate(q, offset));
    return t;
}

Rigidbody* PhysicsWorldImpl::FindBody(const Collider& c) {
    for (const SceneObject* o = &c.Object(); o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>())
            if (rb->_body->registered) return rb;
    return nullptr;
}

bool PhysicsWorldImpl::BuildShape(Collider& c, const Vec3& scale) {
    ColliderProxy& p = *c._proxy;
    p.shape.reset();
    p.meshArray.reset();
    p.shapeDirty = false;
    p.builtScale = scale;
    p.offset = btVector3(0, 0, 0);
    const Vec3 s = glm::abs(scale);
    switch (c._shape) {
    case ColliderShape::None: break;
    case ColliderShape::Box: {
        const Vec3 half = glm::max(glm::abs(c._size) * s * 0.5f, Vec3(kMinDimension));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet rounds boxes by the margin inside their extents; keep it small for bricks.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        p.shape = std::move(box);
        p.offset = ToBt(c._center * scale);
        break;
    }
    case ColliderShape::Sphere: {
        const float r = std::max(kMinDimension, std::abs(c._radius) * std::max({s.x, s.y, s.z}));
        p.shape = std::make_unique<btSphereShape>(r);
        p.offset = ToBt(c._center * scale);
        break;
    }
    case ColliderShape::Capsule: {
        const float r = std::max(kMinDimension, std::abs(c._radius) * std::max(s.x, s.z));
        const float h = std::abs(c._height) * s.y;
        p.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
        p.offset = ToBt(c._center * scale);
        break;
    }
    case ColliderShape::Mesh: {
        p.meshVertices.clear();
        p.meshIndices.clear();
        for (const Vec3& v : c._points)
            p.meshVertices.insert(p.meshVertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
        const std::size_t n = c._points.size();
        for (std::size_t i = 0; i + 2 < c._indices.size(); i += 3) {
            const std::uint32_t a = c._indices[i], b = c._indices[i + 1], d = c._indices[i + 2];
            if (a >= n || b >= n || d >= n || a == b || b == d || a == d) continue;   // skip broken triangles
            p.meshIndices.insert(p.meshIndices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
        }
        if (p.meshIndices.empty()) break;
        p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(p.meshIndices.size() / 3), p.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(n), p.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        break;
    }
    case ColliderShape::Convex: {
        if (c._points.empty()) break;
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : c._points) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        p.shape = std::move(hull);
        break;
    }
    }
    return p.shape != nullptr;
}

void PhysicsWorldImpl::ApplyMaterial(Collider& c) {
    ColliderProxy& p = *c._proxy;
    btRigidBody& r = p.kind == ProxyKind::Primary && p.body ? p.body->_body->rigid : p.own;
    r.setFriction(c._friction);
    r.setRestitution(c._bounciness);
}

// ---- colliders --------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& c) {
    ColliderProxy& p = *c._proxy;
    if (p.registered) return;
    p.registered = true;
    scene = &c.GetScene();
    p.index = colliders.size();
    colliders.push_back(&c);
    InsertCollider(c);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c, bool teardown) {
    ColliderProxy& p = *c._proxy;
    if (!p.registered) return;
    p.registered = false;
    Rigidbody* rb = p.body;
    const bool wasPrimary = p.kind == ProxyKind::Primary;
    ExtractCollider(c);
    if (rb) {
        auto& list = rb->_body->attached;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        if (wasPrimary) {
            if (teardown) {
                BodyState& b = *rb->_body;
                if (b.inBullet) world.removeRigidBody(&b.rigid);
                b.inBullet = false;
                b.primary = nullptr;
                b.rigid.setUserPointer(nullptr);
            } else {
                RebuildBody(*rb);
            }
        }
    }
    colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(p.index));
    for (std::size_t i = p.index; i < colliders.size(); ++i) colliders[i]->_proxy->index = i;
    PurgePairs(c);
}

void PhysicsWorldImpl::RebuildCollider(Collider& c) {
    ColliderProxy& p = *c._proxy;
    if (!p.registered) return;
    if (p.body) {
        // The body picks its primary again (a shape or trigger change can change that).
        Rigidbody* rb = p.body;
        p.shapeDirty = true;
        PurgePairs(c);
        RebuildBody(*rb);
        return;
    }
    ExtractCollider(c);
    PurgePairs(c);
    p.shapeDirty = true;
    InsertCollider(c);
}

void PhysicsWorldImpl::InsertCollider(Collider& c) {
    ColliderProxy& p = *c._proxy;
    const Vec3 scale = c.Object().LossyScale();
    if (p.shapeDirty || ScaleDiffers(p.builtScale, scale)) BuildShape(c, scale);
    if (!p.shape) return;
    if (Rigidbody* rb = FindBody(c)) {
        p.body = rb;
        auto& list = rb->_body->attached;
        if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
        RebuildBody(*rb);
        return;
    }
    InsertStaticOrFollower(c, ProxyKind::Static);
}

void PhysicsWorldImpl::InsertStaticOrFollower(Collider& c, ProxyKind kind) {
    ColliderProxy& p = *c._proxy;
    btRigidBody& o = p.own;
    o.setCollisionShape(p.shape.get());
    const btTransform t = ObjectTransform(c.Object(), p.offset);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    int flags =
        o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (kind == ProxyKind::Follower)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c._trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c._friction);
    o.setRestitution(c._bounciness);
    o.setUserPointer(&c);
    // A part of a dynamic body meets what the body meets, though it pushes nothing itself.
    int bits = c._trigger ? kProxyTrigger : 0;
    if (kind == ProxyKind::Follower) bits |= kProxyBodied | (p.body && !p.body->_kinematic ? kProxyDynamic : 0);
    o.setUserIndex(bits);
    SetKind(c, kind);
    p.version = c.Object().WorldVersion();
    world.addRigidBody(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ++recentInserts;
    if (kind == ProxyKind::Follower) {
        o.forceActivationState(ACTIVE_TAG);
        p.movedThisStep = true;
    }
}

void PhysicsWorldImpl::ExtractCollider(Collider& c) {
    ColliderProxy& p = *c._proxy;
    if (p.kind == ProxyKind::Static || p.kind == ProxyKind::Follower) world.removeRigidBody(&p.own);
    SetKind(c, ProxyKind::None);
    p.body = nullptr;
    for (BeginEvent& e : events)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

void PhysicsWorldImpl::SetKind(Collider& c, ProxyKind kind) {
    ColliderProxy& p = *c._proxy;
    auto own = [](ProxyKind k) { return k == ProxyKind::Static || k == ProxyKind::Follower; };
    if (own(p.kind) != own(kind)) c.Object().WatchMoves(own(kind));
    if ((p.kind == ProxyKind::Follower) != (kind == ProxyKind::Follower)) {
        if (kind == ProxyKind::Follower)
            followers.push_back(&c);
        else
            followers.erase(std::find(followers.begin(), followers.end(), &c));
    }
    p.kind = kind;
}

void PhysicsWorldImpl::PurgePairs(const Collider& c) {
    auto touches = [&](const PairKey& k) { return k.a == &c || k.b == &c; };
    std::erase_if(previousPairs, touches);
    std::erase_if(currentPairs, touches);
}

// ---- bodies -----------------------------------------------------------------------------------

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
    BodyState& b = *rb._body;
    if (b.registered) return;
    b.registered = true;
    bodies.push_back(&rb);
    // Colliders below that now belong to this body leave their old owner.
    scratchColliders.clear();
    rb.Object().GetComponentsInChildren<Collider>(scratchColliders, false);
    for (Collider* c : scratchColliders) {
        ColliderProxy& p = *c->_proxy;
        if (!p.registered || p.body == &rb || FindBody(*c) != &rb) continue;
        Rigidbody* old = p.body;
        const bool wasPrimary = p.kind == ProxyKind::Primary;
        ExtractCollider(*c);
        if (old) {
            auto& list = old->_body->attached;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            if (wasPrimary) RebuildBody(*old);
        }
        const Vec3 scale = c->Object().LossyScale();
        if (p.shapeDirty || ScaleDiffers(p.builtScale, scale)) BuildShape(*c, scale);
        if (!p.shape) continue;
        p.body = &rb;
        b.attached.push_back(c);
    }
    RebuildBody(rb);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb, bool teardown) {
    BodyState& b = *rb._body;
    if (!b.registered) return;
    b.registered = false;
    if (b.inBullet) world.removeRigidBody(&b.rigid);
    b.inBullet = false;
    b.pendingInsert = false;
    b.primary = nullptr;
    b.rigid.setUserPointer(nullptr);
    bodies.erase(std::find(bodies.begin(), bodies.end(), &rb));
    std::erase(pendingBodies, &rb);
    scratchColliders.assign(b.attached.begin(), b.attached.end());
    b.attached.clear();
    for (Collider* c : scratchColliders) {
        ExtractCollider(*c);
        // Its colliders stay in the world as scenery or as parts of a body further up.
        if (!teardown) InsertCollider(*c);
    }
}

void PhysicsWorldImpl::RebuildBody(Rigidbody& rb) {
    BodyState& b = *rb._body;
    if (!b.registered) return;
    if (b.inBullet) world.removeRigidBody(&b.rigid);
    b.inBullet = false;
    for (Collider* c : b.attached) {
        ColliderProxy& p = *c->_proxy;
        if (p.kind == ProxyKind::Follower) world.removeRigidBody(&p.own);
        SetKind(*c, ProxyKind::None);
        const Vec3 scale = c->Object().LossyScale();
        if (p.shapeDirty || ScaleDiffers(p.builtScale, scale)) BuildShape(*c, scale);
    }

    // The body's own shape: a solid collider on its object before a trigger; a mesh only
    // when kinematic (Bullet does not simulate dynamic triangle meshes).
    Collider* primary = nullptr;
    for (int pass = 0; pass < 2 && !primary; ++pass)
        for (Collider* c : b.attached) {
            if (!c->_proxy->shape || &c->Object() != &rb.Object()) continue;
            if (c->_shape == ColliderShape::Mesh && !rb._kinematic) continue;
            if (pass == 0 && c->_trigger) continue;
            primary = c;
            break;
        }
    b.primary = primary;
    btRigidBody& r = b.rigid;
    r.setCollisionShape(primary ? primary->_proxy->shape.get() : &b.empty);
    b.offset = primary ? primary->_proxy->offset : btVector3(0, 0, 0);
    const btTransform t = ObjectTransform(rb.Object(), b.offset);
    r.setWorldTransform(t);
    r.setInterpolationWorldTransform(t);
    b.version = rb.Object().WorldVersion();
    int flags = r.getCollisionFlags() &
        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb._kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (primary && primary->_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    r.setUserPointer(primary);
    r.setUserIndex((primary && primary->_trigger ? kProxyTrigger : 0) | kProxyBodied |
                   (rb._kinematic ? 0 : kProxyDynamic));
    if (primary) {
        SetKind(*primary, ProxyKind::Primary);
        r.setFriction(primary->_friction);
        r.setRestitution(primary->_bounciness);
    }
    ApplyBodySettings(rb, true);
    if (rb._kinematic) {
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    }

    if (primary) {
        world.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        ++recentInserts;
        b.inBullet = true;
        b.pendingInsert = false;
        // Awake for its first step, so what it starts inside is found.
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0.0f);
        b.movedThisStep = true;
        ApplyBodySettings(rb, true);   // addRigidBody resets gravity
    } else if (!b.pendingInsert) {
        // Without colliders the body still falls; it joins at the next step, so a collider
        // and its body leaving together (a hidden object) cost no extra work.
        b.pendingInsert = true;
        pendingBodies.push_back(&rb);
    }

    // A collider without a shape stays listed and joins once it gets one.
    for (Collider* c : b.attached)
        if (c != primary && c->_proxy->shape) InsertStaticOrFollower(*c, ProxyKind::Follower);
}

void PhysicsWorldImpl::ApplyBodySettings(Rigidbody& rb, bool force) {
    BodyState& b = *rb._body;
    btRigidBody& r = b.rigid;
    const float mass = std::max(kMinMass, rb.mass);
    if (force || mass != b.appliedMass || rb._kinematic != (r.getInvMass() == 0.0f)) {
        if (rb._kinematic) {
            r.setMassProps(0.0f, btVector3(0, 0, 0));
            // Bullet marks massless bodies static; a kinematic one must stay in its moving list
            // so it computes its velocity and can go to sleep.
            r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            if (r.getCollisionShape() != &b.empty) r.getCollisionShape()->calculateLocalInertia(mass, inertia);
            r.setMassProps(mass, inertia);
        }
        r.updateInertiaTensor();
        b.appliedMass = mass;
        force = true;
    }
    const btVector3 g = rb.useGravity ? world.getGravity() : btVector3(0, 0, 0);
    if (force || rb.useGravity != b.appliedGravity || g != b.appliedGravityVector) {
        int flags = r.getFlags();
        r.setFlags(rb.useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(g);
        b.appliedGravity = rb.useGravity;
        b.appliedGravityVector = g;
        r.activate();
    }
    if (force || rb.freezeRotation != b.appliedFreeze) {
        r.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        if (rb.freezeRotation) r.setAngularVelocity(btVector3(0, 0, 0));
        b.appliedFreeze = rb.freezeRotation;
    }
    if (force || rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
        r.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
    }
}

void PhysicsWorldImpl::TeleportBody(Rigidbody& rb) {
    BodyState& b = *rb._body;
    const btTransform t = ObjectTransform(rb.Object(), b.offset);
    b.rigid.setWorldTransform(t);
    b.rigid.setInterpolationWorldTransform(t);
    b.version = rb.Object().WorldVersion();
    if (b.inBullet) {
        world.updateSingleAabb(&b.rigid);
        // Awake, so what it now overlaps is tested even against sleeping and static objects.
        b.rigid.activate(true);
        b.movedThisStep = true;
    }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorldImpl::SyncTransforms() {
    SyncColliders(false);
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->_body;
        if (b.inBullet && rb->Object().WorldVersion() != b.version) TeleportBody(*rb);
    }
}

void PhysicsWorldImpl::SyncColliders(bool endOfStep) {
    // Only the colliders of objects that moved (and at the end of a step the followers, to put
    // those that stood still to sleep), each once, in the order of the collider list: Bullet's
    // trees take their bounds in that order, as when every collider was looked at.
    movedColliders.clear();
    if (scene) scene->TakeMovedObjects(movedObjects);
    for (SceneObject* o : movedObjects)
        for (const auto& component : o->Components())
            if (auto* c = dynamic_cast<Collider*>(component.get())) {
                const ColliderProxy& p = *c->_proxy;
                if (p.registered && (p.kind == ProxyKind::Static || p.kind == ProxyKind::Follower))
                    movedColliders.push_back(c);
            }
    if (endOfStep) movedColliders.insert(movedColliders.end(), followers.begin(), followers.end());
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const Collider* a, const Collider* b) { return a->_proxy->index < b->_proxy->index; });
    movedColliders.erase(std::unique(movedColliders.begin(), movedColliders.end()), movedColliders.end());
    for (Collider* listed : movedColliders) {
        Collider& c = *listed;
        ColliderProxy& p = *c._proxy;
        // An earlier rebuild in this pass may have changed what it is.
        if (!p.registered || (p.kind != ProxyKind::Static && p.kind != ProxyKind::Follower)) continue;
        const SceneObject& o = c.Object();
        if (o.WorldVersion() != p.version) {
            p.version = o.WorldVersion();
            if (ScaleDiffers(o.LossyScale(), p.builtScale)) {
                RebuildCollider(c);
                continue;
            }
            const btTransform t = ObjectTransform(o, p.offset);
            p.own.setWorldTransform(t);
            p.own.setInterpolationWorldTransform(t);
            world.updateSingleAabb(&p.own);
            if (p.kind == ProxyKind::Follower) {
                p.own.activate(true);
                p.movedThisStep = true;
            }
        }
        // A follower that did not move this step sleeps: Bullet then leaves its bounds alone
        // and it settles into the broadphase's fixed tree.
        if (endOfStep && p.kind == ProxyKind::Follower) {
            if (!p.movedThisStep && p.own.isActive()) p.own.forceActivationState(ISLAND_SLEEPING);
            p.movedThisStep = false;
        }
    }
}

void PhysicsWorldImpl::SyncBodiesBeforeStep(float dt) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody& rb = *bodies[i];
        BodyState& b = *rb._body;
        if (!b.inBullet) continue;
        // Mass, gravity and drag mean nothing to a kinematic body; its flag change rebuilds it.
        if (!rb._kinematic) ApplyBodySettings(rb, false);
        SceneObject& o = rb.Object();
        if (o.WorldVersion() != b.version) {
            if (b.primary && ScaleDiffers(o.LossyScale(), b.primary->_proxy->builtScale))
                RebuildBody(rb);
            else
                TeleportBody(rb);
        }
        btRigidBody& r = b.rigid;
        if (rb._kinematic) {
            if (b.hasMove || b.hasRotation) {
                // Bullet derives the kinematic velocity from the last and the new transform,
                // so what it runs into is pushed.
                btTransform t = r.getWorldTransform();
                const btQuaternion q = b.hasRotation ? ToBt(b.rotationTarget) : t.getRotation();
                const btVector3 origin =
                    b.hasMove ? ToBt(b.moveTarget) : t.getOrigin() - quatRotate(t.getRotation(), b.offset);
                t.setRotation(q);
                t.setOrigin(origin + quatRotate(q, b.offset));
                r.setWorldTransform(t);
                r.activate(true);
                b.kinematicMoved = true;
                b.movedThisStep = true;
            }
        } else {
            if (b.hasRotation && !rb.freezeRotation) {
                btTransform t = r.getWorldTransform();
                const btVector3 origin = t.getOrigin() - quatRotate(t.getRotation(), b.offset);
                const btQuaternion q = ToBt(b.rotationTarget);
                t.setRotation(q);
                t.setOrigin(origin + quatRotate(q, b.offset));
                r.setWorldTransform(t);
                r.setInterpolationWorldTransform(t);
                r.activate(true);
            }
            if (b.hasMove && dt > 0.0f) {
                const btTransform& t = r.getWorldTransform();
                const btVector3 target = ToBt(b.moveTarget) + quatRotate(t.getRotation(), b.offset);
                b.drive = (target - t.getOrigin()) / dt;
                b.velocityBeforeDrive = r.getLinearVelocity();
                r.setLinearVelocity(b.velocityBeforeDrive + b.drive);
                // Friction would cut the drive short on floors and hold it at the foot of slopes.
                r.setFriction(0.0f);
                r.activate(true);
                b.driven = true;
            }
        }
        b.hasMove = false;
        b.hasRotation = false;
        b.velocityBeforeStep = r.getLinearVelocity();
    }
}

void PhysicsWorldImpl::SyncBodiesAfterStep() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody& rb = *bodies[i];
        BodyState& b = *rb._body;
        if (!b.inBullet) continue;
        btRigidBody& r = b.rigid;
        if (rb._kinematic) {
            // Bullet zeroes a kinematic body's velocity in the first step it is not moved;
            // after that it sleeps until moved again, instead of Bullet's two idle seconds.
            if (b.movedThisStep)
                b.idleSteps = 0;
            else if (++b.idleSteps >= 1 && r.isActive())
                r.forceActivationState(ISLAND_SLEEPING);
            b.movedThisStep = false;
        }
        if (b.driven) {
            // The drive was for this step only. Keep the body's own horizontal velocity (what
            // a wall took off the drive must not bounce it back) and what gravity and contacts
            // did to its vertical speed, but not the lift a slope gave it (no hop at the top).
            const btVector3 after = r.getLinearVelocity();
            const btVector3& before = b.velocityBeforeDrive;
            const float vy = std::min(after.y() - b.drive.y(), std::max(before.y(), 0.0f));
            r.setLinearVelocity(btVector3(before.x(), vy, before.z()));
            r.setFriction(b.primary ? b.primary->_friction : 0.0f);
            b.driven = false;
        } else if (rb._kinematic ? !b.kinematicMoved : !r.isActive()) {
            continue;
        }
        b.kinematicMoved = false;
        SceneObject& o = rb.Object();
        const btTransform& t = r.getWorldTransform();
        const Vec3 position = ToVec(t.getOrigin() - quatRotate(t.getRotation(), b.offset));
        if (rb.freezeRotation && !rb._kinematic) {
            if (position != o.Position()) o.SetPosition(position);
        } else {
            const Quat rotation = ToQuat(t.getRotation());
            if (position != o.Position() || !math::RotationsEqual(rotation, o.Rotation()))
                o.SetPositionAndRotation(position, rotation);
        }
        b.version = o.WorldVersion();
    }
}

void PhysicsWorldImpl::Step(float dt) {
    if (!roomTouched) roomTouched = BulletMemory::TouchAhead(kRoomPagesPerStep) == 0;
    for (std::size_t i = 0; i < pendingBodies.size(); ++i) {
        Rigidbody& rb = *pendingBodies[i];
        BodyState& b = *rb._body;
        if (!b.pendingInsert || !b.registered || b.inBullet) continue;
        b.pendingInsert = false;
        TeleportBody(rb);
        world.addRigidBody(&b.rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inBullet = true;
        ApplyBodySettings(rb, true);
        b.rigid.forceActivationState(ACTIVE_TAG);
    }
    pendingBodies.clear();

    // Bullet's trees grow one leaf at a time as a level is laid out; queries run much faster
    // through a tree rebuilt once the bulk has arrived. The rebuild costs milliseconds, so only
    // a burst that makes most of the world new pays for it (a level laid out), never the bricks
    // a race shows and hides, which Bullet's own incremental passes keep in shape. Leaves that
    // stop moving pass to the fixed tree a few steps later, so wait for that.
    if (recentInserts > kOptimizeMinBurst && recentInserts * 2 > static_cast<int>(colliders.size())) {
        recentInserts = 0;
        optimizeCountdown = 4;
    }
    recentInserts /= 2;   // inserts count as a burst only while they keep coming
    if (optimizeCountdown >= 0 && optimizeCountdown-- == 0) {
        // Bullet's default sorts groups of up to 128 leaves bottom-up, in time cubic in the
        // group: 3.3 ms for a large layout's 644 leaves, where groups of 16 take 0.2 ms and
        // the race's queries cost the same.
        constexpr int kBottomUpGroup = 16;
        broadphase.m_sets[0].optimizeTopDown(kBottomUpGroup);
        broadphase.m_sets[1].optimizeTopDown(kBottomUpGroup);
    }
    SyncColliders(false);
    SyncBodiesBeforeStep(dt);
    if (dt > 0.0f) world.stepSimulation(dt, 0);
    peakManifolds = std::max(peakManifolds, dispatcher.getNumManifolds());
    SyncBodiesAfterStep();
    // Parts carried by the bodies just written back, so queries between steps see them.
    SyncColliders(true);
    CollectContacts();
    DeliverEvents();
}

Vec3 PhysicsWorldImpl::VelocityOf(const Collider& c) const {
    // The speed of impact: a dynamic body's velocity before the solver stopped it; a
    // kinematic one's comes from this step's move.
    const Rigidbody* rb = c._proxy->body;
    if (!rb) return Vec3(0.0f);
    const BodyState& b = *rb->_body;
    return ToVec(rb->_kinematic ? b.rigid.getLinearVelocity() : b.velocityBeforeStep);
}

void PhysicsWorldImpl::CollectContacts() {
    currentPairs.clear();
    events.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || a == b) continue;
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        const PairKey key = std::less<Collider*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
        const bool wasTouching = std::binary_search(previousPairs.begin(), previousPairs.end(), key);
        const bool trigger = a->_trigger || b->_trigger;
        if (!wasTouching && cp.getDistance() > (trigger ? kTriggerTouch : kSolidTouch)) continue;
        currentPairs.push_back(key);
        if (wasTouching) continue;
        bool duplicate = false;
        for (const BeginEvent& e : events)
            duplicate = duplicate || (e.a == key.a && e.b == key.b) || (e.a == key.b && e.b == key.a);
        if (duplicate) continue;
        events.push_back({a, b, trigger, ToVec((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                          ToVec(cp.m_normalWorldOnB), VelocityOf(*a), VelocityOf(*b)});
    }
    std::sort(currentPairs.begin(), currentPairs.end());
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end()), currentPairs.end());
    std::swap(previousPairs, currentPairs);
}

void PhysicsWorldImpl::DeliverEvents() {
    // Handlers may hide, destroy or change colliders; those leaving the world clear their
    // pending events (ExtractCollider), so each send checks the event is still live.
    auto send = [&](std::size_t i, bool toA) {
        BeginEvent& e = events[i];
        Collider* self = toA ? e.a : e.b;
        Collider* other = toA ? e.b : e.a;
        SceneObject* first = &self->Object();
        Rigidbody* body = self->_proxy->body;
        SceneObject* second = body && &body->Object() != first ? &body->Object() : nullptr;
        for (SceneObject* target : {first, second}) {
            if (!target || !events[i].a) return;
            if (e.trigger) {
                target->SendTriggerBegin(*other);
            } else {
                Collision col;
                col.collider = other;
                col.other = &other->Object();
                col.point = e.point;
                col.normal = toA ? e.normal : -e.normal;
                col.relativeVelocity = toA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                target->SendCollisionBegin(col);
            }
        }
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!events[i].a) continue;
        send(i, true);
        if (events[i].a) send(i, false);
    }
    events.clear();
}

}   // namespace br
