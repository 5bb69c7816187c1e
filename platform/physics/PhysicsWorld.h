#pragma once
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneSystem.h"

namespace br {

class Collider;
class Rigidbody;
class Scene;
struct PhysicsWorldImpl;

// The scene's rigid-body world (Bullet underneath), created by the first Collider or Rigidbody
// with scene.GetOrAddSystem<PhysicsWorld>(). Each fixed step: push moved static and kinematic
// colliders, simulate, write dynamic bodies back to their objects, then deliver collision and
// trigger begin events to both objects' components (and to a body's object when the collider
// is one of its parts), after Bullet is done, never from inside it.
//
// Who is told: two solid colliders when they start touching, once until they separate; a
// trigger and what enters it. One side must be a dynamic body, or a kinematic solid entering a
// trigger; static scenery never meets static scenery, nor a kinematic trigger (a brick resting
// on a floor). A collider that leaves the world and comes back, or turns trigger or solid,
// starts its contacts afresh.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);

    void PhysicsStep(Scene& scene, float dt) override;

    // Pushes transforms of objects moved since the last step to the world, so queries see them.
    void SyncTransforms();

    std::size_t ColliderCount() const;   // colliders in the world
    std::size_t BodyCount() const;       // rigid bodies in the world
    // The most pairs Bullet ever worked on at once in this world (each holds a contact manifold
    // from the world's pools), and what the pools hold before Bullet turns to the heap.
    std::size_t PeakManifolds() const;
    static std::size_t ManifoldRoom();

    // The Bullet side; for the physics layer's own use.
    PhysicsWorldImpl& Internal() { return *_impl; }

private:
    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<PhysicsWorldImpl> _impl;
};

}   // namespace br
