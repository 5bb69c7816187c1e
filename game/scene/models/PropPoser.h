#pragma once
#include "platform/render/models/ProceduralPoser.h"

namespace br {

// The level props' opening animations: a door's two wings swing back on their hinges while
// its animator is in "Open" and stay open in "Opened"; the coin ground's chest lifts its lid
// the same way.
class PropPoser : public ProceduralPoser {
public:
    static constexpr float kOpenSeconds = 0.6f;

    bool Poses(const Animator& animator) const override;
    Mat4 PartPose(const Animator& animator, const SceneObject& part, double time) override;
    void Extras(const Animator& animator, double time, std::vector<PoseExtra>& out) override;

    // 0 closed .. 1 open.
    static float Openness(const Animator& animator);
};

}   // namespace br
