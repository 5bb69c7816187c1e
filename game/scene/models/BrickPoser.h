#pragma once
#include "platform/render/models/ProceduralPoser.h"

namespace br {

// A loose brick that appears (its animator in the "Show Brick" state) pops up from the floor,
// overshooting a little, instead of standing there at once.
class BrickPoser : public ProceduralPoser {
public:
    static constexpr float kPopSeconds = 0.25f;

    bool Poses(const Animator& animator) const override;
    Mat4 PartPose(const Animator& animator, const SceneObject& part, double time) override;

    // The brick's size over the pop, 0 at its start, 1 at its end and after.
    static float PopScale(float stateTime);
};

}   // namespace br
