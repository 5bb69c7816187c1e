#pragma once
#include <memory>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class PhysicsWorld;
struct BodyState;
struct PhysicsWorldImpl;

// Makes its object (and the colliders on it and below it) a moving body. Dynamic bodies are
// simulated and written back to their object after each physics step; kinematic bodies follow
// their object (or MovePosition) and push dynamic ones. Field changes apply at the next step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = 0.0f;           // fraction of linear velocity lost per second, 0..1
    float angularDrag = 0.05f;   // the same for spin

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);

    // The body's position: the object's, as of the last physics step or teleport.
    Vec3 Position() const;
    // Teleports the body and its object at once (no sweep, velocity kept). A MovePosition
    // already asked for this step still applies, from the new place.
    void SetPosition(Vec3 position);

    // Moves the body to `position` during the next physics step. A kinematic body arrives
    // exactly; a dynamic body is driven there with velocity for that step, so it pushes others
    // and slides up slopes it runs into; its own velocity is kept.
    void MovePosition(Vec3 position);
    // Turns the body to `rotation` during the next physics step.
    void MoveRotation(Quat rotation);

    // Force (mass × acceleration) acting over the next step; impulse changes velocity at once.
    void AddForce(Vec3 force);
    void AddImpulse(Vec3 impulse);

    bool InWorld() const;
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    bool _kinematic = false;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<BodyState> _body;
};

}   // namespace br
