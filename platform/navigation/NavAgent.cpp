/*
 * Ties an agent to its scene's NavWorld: enabling registers it, disabling or destroying
 * unregisters it, and the calls between go through _world. While _world is null, queries fall back
 * to plain answers such as zero velocity or an Invalid path, and commands fail or do nothing.
 */
#include "platform/navigation/NavAgent.h"

#include <limits>

#include "platform/navigation/NavWorld.h"
#include "platform/scene/Scene.h"

namespace br {

NavAgent::NavAgent() = default;

NavAgent::~NavAgent() {
    if (_world) _world->Unregister(*this);
}

void NavAgent::OnEnable() { GetScene().GetOrAddSystem<NavWorld>().Register(*this); }

void NavAgent::OnDisable() {
    if (_world) _world->Unregister(*this);
}

bool NavAgent::SetDestination(Vec3 target) {
    if (!_world || !IsActiveAndEnabled()) return false;
    return _world->AgentSetDestination(*this, target);
}

Vec3 NavAgent::Destination() const {
    if (!_hasDestination) return Object().Position();
    // _destination lies on the mesh, so the offset lifts it to the object's origin: y 2 with
    // baseOffset 0.5 gives 2.5.
    return _destination + Vec3(0.0f, baseOffset, 0.0f);
}

void NavAgent::ResetPath() {
    if (_world)
        _world->AgentResetPath(*this);
    else
        _hasDestination = false;
}

bool NavAgent::HasPath() const {
    // A Partial path still counts; only Invalid is refused.
    return _world && _hasDestination && IsOnNavMesh() && !PathPending() && PathStatus() != NavPathStatus::Invalid;
}

bool NavAgent::PathPending() const { return _world && _world->AgentPathPending(*this); }

NavPathStatus NavAgent::PathStatus() const { return _world ? _world->AgentPathStatus(*this) : NavPathStatus::Invalid; }

float NavAgent::RemainingDistance() const {
    if (!_hasDestination) return 0.0f;
    // Infinity keeps a destination without a world from reading as reached.
    return _world ? _world->AgentRemainingDistance(*this) : std::numeric_limits<float>::infinity();
}

Vec3 NavAgent::Velocity() const { return _world ? _world->AgentVelocity(*this) : Vec3(0.0f); }

void NavAgent::SetVelocity(Vec3 velocity) {
    if (_world) _world->AgentSetVelocity(*this, velocity);
}

Vec3 NavAgent::NextPosition() const { return _world ? _world->AgentNextPosition(*this) : Object().Position(); }

// Approach is left out: the agent is still walking to the link's start.
bool NavAgent::IsOnOffMeshLink() const { return _phase == LinkPhase::Waiting || _phase == LinkPhase::Crossing; }

void NavAgent::CompleteOffMeshLink() {
    if (_world) _world->AgentCompleteLink(*this);
}

bool NavAgent::Warp(Vec3 position) { return _world && IsActiveAndEnabled() && _world->AgentWarp(*this, position); }

}   // namespace br
