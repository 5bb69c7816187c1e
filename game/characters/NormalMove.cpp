/*
 * A coroutine moves the object one step per frame and reports the start and the arrival through
 * optional callbacks.
 */
#include "game/characters/NormalMove.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

Routine NormalMove::MoveIE(SceneObject& object, Vec3 targetPosition, float speed, std::function<void()> start,
                           std::function<void()> end) {
    if (start) start();
    for (;;) {
        const Vec3 d = object.Position() - targetPosition;
        // Compares squared lengths: 1e-10 means within 0.00001 units. An object already there ends
        // without waiting a frame.
        if (glm::dot(d, d) < 1e-10f) {
            if (end) end();
            co_return;
        }
        object.SetPosition(math::MoveTowards(object.Position(), targetPosition, speed * object.GetScene().DeltaTime()));
        co_await NextFrame{};
    }
}

}   // namespace br
