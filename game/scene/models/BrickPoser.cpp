#include "game/scene/models/BrickPoser.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "game/bricks/NewBrick.h"
#include "platform/render/Animator.h"

namespace br {

bool BrickPoser::Poses(const Animator& a) const {
    return a.Controller() && a.Controller()->FindState(NewBrick::kShowState) >= 0;
}

float BrickPoser::PopScale(float t) {
    const float k = std::clamp(t / kPopSeconds, 0.0f, 1.0f);
    // Ease out with a slight overshoot ("back" easing).
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float x = k - 1.0f;
    return std::max(0.0f, 1.0f + c3 * x * x * x + c1 * x * x);
}

Mat4 BrickPoser::PartPose(const Animator& a, const SceneObject&, double) {
    if (!a.IsInState(NewBrick::kShowState)) return Mat4(1.0f);
    // About the brick's foot on the floor, where the animator's object stands.
    return glm::scale(Mat4(1.0f), Vec3(PopScale(a.StateTime())));
}

}   // namespace br
