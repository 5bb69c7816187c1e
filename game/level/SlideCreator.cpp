/*
 * Poses a slide's body between its start and its end point, or puts both back to a neutral pose.
 */
#include "game/level/SlideCreator.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace br {

void SlideCreator::Create() {
    if (length <= 0) {
        Log::Error("The length must be greater than 0.");
        return;
    }
    if (!slideTransform || !endSlideTransform) {
        Log::Error("SlideCreator on '" + Object().Name() + "' has no slide body or end point.");
        return;
    }
    // Placed first because the body's stretch and turn are both measured to it. Length 4 and hight
    // -2 give (0, -2, 6), about 6.32 from a body at the local origin.
    endSlideTransform->SetLocalPosition(Vec3(0.0f, static_cast<float>(hight), static_cast<float>(length) + 2.0f));
    const Vec3 d = endSlideTransform->LocalPosition() - slideTransform->LocalPosition();
    slideTransform->SetLocalScale(Vec3(1.0f, 1.0f, glm::length(d)));
    slideTransform->SetLocalRotation(math::LookRotation(d, math::kUp));
}

void SlideCreator::Reset() {
    if (slideTransform) {
        slideTransform->SetLocalScale(Vec3(1.0f));
        slideTransform->SetRotation(math::kIdentity);
    }
    if (endSlideTransform) endSlideTransform->SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
}

}   // namespace br
