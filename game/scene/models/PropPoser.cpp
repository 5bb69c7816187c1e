/*
 * Turns the state of a prop's animator into transforms for drawing. Openness reduces state and
 * time to a fraction, which PartPose uses to swing a door's wings and Extras to tilt a lid added
 * for a chest.
 */
#include "game/scene/models/PropPoser.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "game/level/GroundDoor.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"

namespace br {
namespace {

bool IsChest(const Animator& a) { return a.Object().Name() == "Chest"; }

}   // namespace

bool PropPoser::Poses(const Animator& a) const { return a.Object().GetComponent<GroundDoor>() || IsChest(a); }

float PropPoser::Openness(const Animator& a) {
    if (a.IsInState("Opened")) return 1.0f;
    if (!a.IsInState("Open")) return 0.0f;
    const float k = std::clamp(a.StateTime() / kOpenSeconds, 0.0f, 1.0f);
    // Eases in and out, so the motion meets "Opened" without a jolt: 0.15 s in, k is 0.25 and the
    // result about 0.156.
    return k * k * (3.0f - 2.0f * k);
}

Mat4 PropPoser::PartPose(const Animator& a, const SceneObject& part, double) {
    const bool left = part.Name() == "WingLeft";
    if (IsChest(a) || (!left && part.Name() != "WingRight")) return Mat4(1.0f);
    // A wing hangs from the door's outer edge, twice as far out as its middle.
    const Vec3 hinge(part.LocalPosition().x * 2.0f, 0.0f, 0.0f);
    const float angle = 95.0f * Openness(a) * (left ? 1.0f : -1.0f);
    // Rotating about the hinge keeps that edge fixed; a wing centred at x = -0.5 turns about x =
    // -1.
    return glm::translate(Mat4(1.0f), hinge) * glm::rotate(Mat4(1.0f), glm::radians(angle), Vec3(0.0f, 1.0f, 0.0f)) *
        glm::translate(Mat4(1.0f), -hinge);
}

void PropPoser::Extras(const Animator& a, double, std::vector<PoseExtra>& out) {
    if (!IsChest(a)) return;
    const Mat4 lid = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.15f, 0.4f)) *
        glm::rotate(Mat4(1.0f), glm::radians(110.0f * Openness(a)), Vec3(1.0f, 0.0f, 0.0f));
    out.push_back({"prop/chestLid", lid, Vec4(1.0f)});
}

}   // namespace br
