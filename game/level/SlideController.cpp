/*
 * Works out where a slide delivers its racer, using its own position without an end object.
 */
#include "game/level/SlideController.h"

#include "platform/scene/SceneObject.h"

namespace br {

Vec3 SlideController::endPosition() const {
    const Vec3 end = endTransform ? endTransform->Position() : Object().Position();
    return end + Object().Forward() * 0.2f;
}

}   // namespace br
