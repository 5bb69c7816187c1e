/*
 * A coroutine places the object on an arc computed from the elapsed share of the jump, not from
 * its last position, so anything else that moves it meanwhile is overridden.
 */
#include "game/characters/ParabolicMove.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

Routine ParabolicMove::MoveIE(SceneObject& object, Vec3 targetPosition, std::function<void()> start,
                              std::function<void()> end, bool isSlow) {
    if (start) start();
    const float duration = isSlow ? kSlowDuration : kDuration;
    const Vec3 a = object.Position();
    const Vec3 b = targetPosition + Vec3(0.0f, 1.0f, 0.0f);
    float t = 0.0f;
    for (;;) {
        const float along = std::clamp(t, 0.0f, 1.0f);
        // The height term peaks at 2 when t is 0.5. Near 1.125 it approaches -1.125, which
        // outweighs the 1 added to b and leaves the object about 0.125 below the target.
        object.SetPosition(a + (b - a) * along + Vec3(0.0f, 4.0f * kHeight * (t - t * t), 0.0f));
        t += object.GetScene().DeltaTime() / duration;
        co_await NextFrame{};
        if (t >= kEndTime) {
            if (end) end();
            co_return;
        }
    }
}

}   // namespace br
