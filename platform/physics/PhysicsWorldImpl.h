#pragma once
// The Bullet side of the physics layer. Included only by the layer's own .cpp files.
#include <cstdint>
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#pragma GCC diagnostic ignored "-Wreorder"
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/core/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace br {

class Scene;
class SceneObject;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Bits in btCollisionObject::m_userIndex, read by the pair filter.
enum ProxyBits : int {
    kProxyTrigger = 1 << 0,
    kProxyDynamic = 1 << 1,
    kProxyBodied = 1 << 2,   // moved by a Rigidbody (dynamic, kinematic or a follower of one)
};

// How a collider is represented in the Bullet world.
enum class ProxyKind {
    None,       // not in the world
    Static,     // its own fixed object: scenery without a body
    Primary,    // the shape of its Rigidbody's own Bullet body
    Follower,   // its own kinematic object that follows its object (other colliders of a body)
};

struct ColliderProxy {
    ColliderProxy();
    ~ColliderProxy();

    std::unique_ptr<btCollisionShape> shape;
    // Mesh storage referenced by the shape.
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;

    btRigidBody own;             // used as Static or Follower
    Rigidbody* body = nullptr;   // attached body while in the world
    ProxyKind kind = ProxyKind::None;
    bool registered = false;   // enabled and active: wants to be in the world
    bool shapeDirty = true;
    Vec3 builtScale{0.0f};        // lossy scale the shape was built with
    btVector3 offset{0, 0, 0};    // shape centre in object space, scaled
    std::uint64_t version = 0;    // object's world version last pushed
    bool movedThisStep = false;   // a follower stays awake only while it moves
    std::size_t index = 0;        // place in the world's collider list while registered
};

struct BodyState {
    BodyState();
    ~BodyState();

    btEmptyShape empty;   // the shape while no collider is attached
    btRigidBody rigid;
    Collider* primary = nullptr;
    std::vector<Collider*> attached;   // colliders moved by this body (primary included)
    btVector3 offset{0, 0, 0};         // primary's centre in object space, scaled
    bool registered = false;           // enabled and active
    bool inBullet = false;
    bool pendingInsert = false;   // shapeless body waiting to join at the next step
    std::uint64_t version = 0;

    bool hasMove = false;
    Vec3 moveTarget{0.0f};
    bool hasRotation = false;
    Quat rotationTarget{1.0f, 0.0f, 0.0f, 0.0f};
    // A dynamic body driven by MovePosition this step: its velocity before the drive.
    bool driven = false;
    btVector3 velocityBeforeDrive{0, 0, 0};
    btVector3 drive{0, 0, 0};
    bool kinematicMoved = false;
    bool movedThisStep = false;   // teleported or moved: a kinematic body sleeps once it stops
    int idleSteps = 0;
    btVector3 velocityBeforeStep{0, 0, 0};   // what contacts of this step report as its speed

    // Settings last given to Bullet, compared each step with the component's fields.
    float appliedMass = -1.0f;
    bool appliedGravity = true;
    bool appliedFreeze = false;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    btVector3 appliedGravityVector{0, 0, 0};
};

// Lets pairs through the broadphase only where an event or a response can come of them.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The sequential impulse solver with its work arrays made large up front: they only ever grow,
// and each new high (more contacts touching than ever before) otherwise allocates mid-race.
// Room changes nothing the solver computes.
struct ReservedSolver : btSequentialImpulseConstraintSolver {
    void Reserve(int bodies, int contacts);
    int BodyRoom() const { return m_tmpSolverBodyPool.capacity(); }
    int ContactRoom() const { return m_tmpSolverContactConstraintPool.capacity(); }
    int FrictionRoom() const { return m_tmpSolverContactFrictionConstraintPool.capacity(); }
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    // Component lifecycle.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool teardown);
    void RebuildCollider(Collider& c);   // shape, trigger or friction changed
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb, bool teardown);
    void RebuildBody(Rigidbody& rb);   // kinematic flag or attached colliders changed

    void Step(float dt);
    void SyncTransforms();
    void SetGravity(const Vec3& g);

    // Helpers shared with the components.
    static Rigidbody* FindBody(const Collider& c);
    static bool BuildShape(Collider& c, const Vec3& scale);
    static void ApplyMaterial(Collider& c);
    static btTransform ObjectTransform(const SceneObject& o, const btVector3& offset);
    void TeleportBody(Rigidbody& rb);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    std::vector<Collider*> colliders;   // registered
    std::vector<Collider*> followers;   // of those, the followers
    Scene* scene = nullptr;             // the scene the colliders are in
    // The moved objects of this step and their static and follower colliders, in list order.
    std::vector<SceneObject*> movedObjects;
    std::vector<Collider*> movedColliders;
    std::vector<Rigidbody*> bodies;   // registered
    std::vector<Rigidbody*> pendingBodies;
    std::vector<Collider*> scratchColliders;
    int peakManifolds = 0;
    bool roomTouched = false;     // the manifolds' room is all resident
    int recentInserts = 0;        // broadphase leaves added lately, halved each step
    int optimizeCountdown = -1;   // steps until the rebuild, once the new leaves have settled

    // Contact pairs touching after the last step, sorted, for begin detection.
    struct PairKey {
        Collider* a;
        Collider* b;
        friend bool operator<(const PairKey& x, const PairKey& y) {
            return x.a != y.a ? std::less<Collider*>()(x.a, y.a) : std::less<Collider*>()(x.b, y.b);
        }
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct BeginEvent {
        Collider* a;   // body 0 of the manifold
        Collider* b;
        bool trigger;
        Vec3 point;
        Vec3 normal;   // from b towards a
        Vec3 velocityA;
        Vec3 velocityB;
    };
    std::vector<PairKey> previousPairs;
    std::vector<PairKey> currentPairs;
    std::vector<BeginEvent> events;

    // The sphere that queries test overlaps with; reshaped per query instead of allocated.
    btSphereShape querySphere{0.5f};
    btCollisionObject queryObject;

private:
    void InsertCollider(Collider& c);
    void ExtractCollider(Collider& c);
    void InsertStaticOrFollower(Collider& c, ProxyKind kind);
    // Static and follower colliders have their objects watched for moves; followers are listed.
    void SetKind(Collider& c, ProxyKind kind);
    void ApplyBodySettings(Rigidbody& rb, bool force);
    void PurgePairs(const Collider& c);
    void SyncColliders(bool endOfStep);
    void SyncBodiesBeforeStep(float dt);
    void SyncBodiesAfterStep();
    void CollectContacts();
    void DeliverEvents();
    Vec3 VelocityOf(const Collider& c) const;
};

}   // namespace br
