/*
 * Forwards the component's calls to the Bullet body inside BodyState, which exists from
 * construction on, so a velocity can be set before the object is enabled. Enabling finds or
 * creates the scene's PhysicsWorld and registers there; disabling or destruction takes the body
 * out again. Velocities and impulses act on the Bullet body at once, while the Move calls only
 * leave a target for the next step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletMemory.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

// The comma operator runs Install before BodyState, which holds Bullet objects, is allocated.
Rigidbody::Rigidbody() : _body((BulletMemory::Install(), std::make_unique<BodyState>())) {}

Rigidbody::~Rigidbody() {
    // OnDisable leaves _world set, so registered tells whether there is still something to take
    // out.
    if (_world && _body->registered) _world->Internal().RemoveBody(*this, true);
}

void Rigidbody::OnEnable() {
    _world = &GetScene().GetOrAddSystem<PhysicsWorld>();
    _world->Internal().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Internal().RemoveBody(*this, false);
    // Dropped so that a body enabled again does not set off for a target asked for earlier.
    _body->hasMove = false;
    _body->hasRotation = false;
}

Vec3 Rigidbody::Velocity() const { return ToVec(_body->rigid.getLinearVelocity()); }

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (_kinematic) return;   // a kinematic body's velocity comes from its moves
    _body->rigid.setLinearVelocity(ToBt(velocity));
    if (_body->inBullet) _body->rigid.activate(true);
}

Vec3 Rigidbody::AngularVelocity() const { return ToVec(_body->rigid.getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (_kinematic || freezeRotation) return;
    _body->rigid.setAngularVelocity(ToBt(velocity));
    if (_body->inBullet) _body->rigid.activate(true);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    if (!kinematic) {
        // A body let go keeps still rather than flying off with its last kinematic speed.
        _body->rigid.setLinearVelocity(btVector3(0, 0, 0));
        _body->rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (_world && _body->registered) _world->Internal().RebuildBody(*this);
}

Vec3 Rigidbody::Position() const { return Object().Position(); }

void Rigidbody::SetPosition(Vec3 position) {
    Object().SetPosition(position);
    if (_world && _body->inBullet) _world->Internal().TeleportBody(*this);
}

void Rigidbody::MovePosition(Vec3 position) {
    _body->hasMove = true;
    _body->moveTarget = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    _body->hasRotation = true;
    _body->rotationTarget = glm::normalize(rotation);
}

void Rigidbody::AddForce(Vec3 force) {
    // Unlike an impulse, a force is ignored until the body is in Bullet; a registered body without
    // a shape may still be waiting to join.
    if (_kinematic || !_body->inBullet) return;
    _body->rigid.applyCentralForce(ToBt(force));
    _body->rigid.activate(true);
}

void Rigidbody::AddImpulse(Vec3 impulse) {
    if (_kinematic) return;
    _body->rigid.applyCentralImpulse(ToBt(impulse));
    if (_body->inBullet) _body->rigid.activate(true);
}

bool Rigidbody::InWorld() const { return _body->registered; }

bool Rigidbody::IsSleeping() const { return _body->inBullet && !_body->rigid.isActive(); }

void Rigidbody::WakeUp() {
    if (_body->inBullet) _body->rigid.activate(true);
}

}   // namespace br
