#include "game/characters/AgentLinkMover.h"

#include <algorithm>

#include "platform/navigation/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

void AgentLinkMover::OnStart() {
    if (NavAgent* agent = GetComponent<NavAgent>()) agent->autoTraverseOffMeshLink = false;
    _looping = true;
    StartRoutine(MoveLoopIE());
}

// Routines stop when their object is hidden; the loop comes back with it.
void AgentLinkMover::OnEnable() {
    if (_started && !_looping) {
        _looping = true;
        StartRoutine(MoveLoopIE());
    }
}

void AgentLinkMover::OnDisable() {
    _looping = false;
    _crossing = false;
}

Routine AgentLinkMover::MoveLoopIE() {
    _started = true;
    for (;;) {
        NavAgent* agent = GetComponent<NavAgent>();
        if (agent && agent->IsOnOffMeshLink()) {
            _crossing = true;
            const Vec3 end = agent->CurrentLinkEnd() + Vec3(0.0f, agent->baseOffset, 0.0f);
            switch (m_Method) {
            case OffMeshLinkMoveMethod::Teleport: break;
            case OffMeshLinkMoveMethod::NormalSpeed: co_await NormalSpeedIE(*agent, end); break;
            case OffMeshLinkMoveMethod::Parabola: co_await ParabolaIE(*agent, end, 2.0f, 1.0f); break;
            case OffMeshLinkMoveMethod::SlowParabola: co_await ParabolaIE(*agent, end, 2.0f, 1.5f); break;
            case OffMeshLinkMoveMethod::Curve: co_await CurveIE(*agent, end, 0.5f); break;
            }
            _crossing = false;
            if (agent->IsOnNavMesh()) agent->CompleteOffMeshLink();
        }
        co_await NextFrame{};
    }
}

Routine AgentLinkMover::NormalSpeedIE(NavAgent& agent, Vec3 end) {
    SceneObject& self = Object();
    while (self.Position() != end && Carrying(agent)) {
        self.SetPosition(math::MoveTowards(self.Position(), end, agent.speed * GetScene().DeltaTime()));
        co_await NextFrame{};
    }
}

Routine AgentLinkMover::ParabolaIE(NavAgent& agent, Vec3 end, float height, float duration) {
    SceneObject& self = Object();
    const Vec3 start = self.Position();
    float t = 0.0f;
    while (t < 1.0f && Carrying(agent)) {
        const float along = std::clamp(t, 0.0f, 1.0f);
        self.SetPosition(start + (end - start) * along + Vec3(0.0f, 4.0f * height * (t - t * t), 0.0f));
        t += GetScene().DeltaTime() / duration;
        co_await NextFrame{};
    }
}

Routine AgentLinkMover::CurveIE(NavAgent& agent, Vec3 end, float duration) {
    SceneObject& self = Object();
    const Vec3 start = self.Position();
    float t = 0.0f;
    while (t < 1.0f && Carrying(agent)) {
        const float along = std::clamp(t, 0.0f, 1.0f);
        const float lift = m_Curve ? m_Curve(t) : 0.0f;
        self.SetPosition(start + (end - start) * along + Vec3(0.0f, lift, 0.0f));
        t += GetScene().DeltaTime() / duration;
        co_await NextFrame{};
    }
}

// The crossing goes on while the agent is on: a racer knocked down or placed on the podium
// mid-air has its agent switched off and is no longer carried. Meanwhile the body's own fall
// is held, so it does not land from the arc with the speed of a second and more of gravity.
bool AgentLinkMover::Carrying(NavAgent& agent) {
    if (!agent.Enabled()) return false;
    if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->IsKinematic()) body->SetVelocity(Vec3(0.0f));
    return true;
}

}   // namespace br
