#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class NavAgent;

// How an opponent crosses a navigation link.
enum class OffMeshLinkMoveMethod : std::int32_t {
    Teleport = 0,
    NormalSpeed = 1,
    Parabola = 2,
    SlowParabola = 3,
    Curve = 4,
};

// Carries an opponent over navigation links (trampolines, fans) by the method its racer set
// from the pad it stood on, then hands the agent back to the mesh.
class AgentLinkMover : public Component {
public:
    OffMeshLinkMoveMethod m_Method = OffMeshLinkMoveMethod::Parabola;
    // Height profile of the Curve method over normalised time; empty gives a flat crossing.
    std::function<float(float)> m_Curve;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    // A crossing is under way.
    bool crossing() const { return _crossing; }

private:
    Routine MoveLoopIE();
    Routine NormalSpeedIE(NavAgent& agent, Vec3 end);
    Routine ParabolaIE(NavAgent& agent, Vec3 end, float height, float duration);
    Routine CurveIE(NavAgent& agent, Vec3 end, float duration);
    bool Carrying(NavAgent& agent);

    bool _crossing = false;
    bool _started = false;
    bool _looping = false;
};

}   // namespace br
