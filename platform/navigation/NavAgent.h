#pragma once
#include <cstdint>

#include "platform/core/MathUtil.h"
#include "platform/navigation/NavPath.h"
#include "platform/scene/Component.h"

namespace br {

class NavWorld;

// Walks its object over the scene's navigation mesh, steered by the crowd of the scene's
// NavWorld. While enabled it is in the crowd: placed on the mesh where its object stands
// (its object's position less baseOffset), and every frame it writes its object's position
// (and, with updateRotation, turns it to face its velocity). Disabling takes it out of the
// crowd; enabling puts it back where its object is by then. Moves of the object made by
// others between frames are followed along the mesh.
//
// Off-mesh links: with autoTraverseOffMeshLink the crowd carries the agent across. Without
// it the agent walks to the link's start and waits there (IsOnOffMeshLink() true) while
// the game moves the object; CompleteOffMeshLink() puts it at the link's end and it walks on.
// A new destination or isStopped given meanwhile takes effect once the crossing is over.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    float speed = 3.5f;            // units per second
    float acceleration = 8.0f;     // units per second squared
    float angularSpeed = 120.0f;   // degrees per second, for updateRotation
    float stoppingDistance = 0.0f;
    // Off: the agent keeps its speed up to its destination instead of slowing over its last
    // two radii (it then runs a little past and turns back unless it is given a new one).
    bool autoBraking = true;
    float radius = 0.3f;
    float height = 1.6f;
    float baseOffset = 0.0f;   // height of the object's origin above the mesh
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;
    bool updateRotation = true;
    // A stopped agent brakes and stays; its destination is kept for when it is released.
    bool isStopped = false;

    // Requests a path to the mesh point nearest `target`. False when the agent is not on the
    // mesh or the target is too far from it; a target given while off the mesh is kept and
    // tried again once the agent is placed.
    bool SetDestination(Vec3 target);
    // The destination on the mesh; the agent's own position when it has none.
    Vec3 Destination() const;
    void ResetPath();
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    // Distance along the path still to go: 0 without a destination, infinite while pending.
    float RemainingDistance() const;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // The agent's simulated position with baseOffset added.
    Vec3 NextPosition() const;

    bool IsOnNavMesh() const { return _crowdIndex >= 0; }
    bool IsOnOffMeshLink() const;
    // The link's ends where they meet the mesh (within a cell height of the authored points).
    Vec3 CurrentLinkStart() const { return _linkStart; }
    Vec3 CurrentLinkEnd() const { return _linkEnd; }
    // Ends a link crossing: the agent stands at the link's end and walks on.
    void CompleteOffMeshLink();
    // Moves the agent to the mesh point nearest `position` at once. False when none is near.
    bool Warp(Vec3 position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    enum class LinkPhase : std::uint8_t {
        None,
        Crossing,   // the crowd carries it over (automatic)
        Approach,   // walking to the link's start (manual)
        Waiting,    // at the start, the game moves the object
    };

    NavWorld* _world = nullptr;
    int _crowdIndex = -1;
    LinkPhase _phase = LinkPhase::None;
    Vec3 _foot{0.0f};   // agent position on the mesh as last written or placed
    Vec3 _linkStart{0.0f};
    Vec3 _linkEnd{0.0f};
    Vec3 _approachVelocity{0.0f};
    Vec3 _requested{0.0f};     // destination as asked
    Vec3 _destination{0.0f};   // snapped to the mesh
    bool _hasDestination = false;
    bool _requestPending = false;   // to send to the crowd when it can take it
    bool _stoppedApplied = false;
    bool _arrived = false;   // within stoppingDistance: target released
    bool _partial = false;   // the last path found stops short of the destination
    float _appliedSpeed = -1.0f;
    float _appliedMaxSpeed = -1.0f;   // what the crowd was given: speed, or more without autoBraking
    float _appliedAcceleration = -1.0f;
    float _appliedRadius = -1.0f;
    float _appliedHeight = -1.0f;
};

}   // namespace br
