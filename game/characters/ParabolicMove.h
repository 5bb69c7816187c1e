#pragma once
#include <functional>

#include "platform/core/MathUtil.h"
#include "platform/scene/Routine.h"

namespace br {

class SceneObject;

// The player's jump from a trampoline or fan: an arc 2 units high over 1 s (1.5 s slow). The
// horizontal part stops at the target while the height term keeps falling, so the jump ends a
// little below the target and physics takes over from there.
class ParabolicMove {
public:
    static constexpr float kHeight = 2.0f;
    static constexpr float kDuration = 1.0f;
    static constexpr float kSlowDuration = 1.5f;
    static constexpr float kEndTime = 1.125f;

    // Run it as a routine of a component on `object`'s tree; start runs before the first wait.
    Routine MoveIE(SceneObject& object, Vec3 targetPosition, std::function<void()> start, std::function<void()> end,
                   bool isSlow);
};

}   // namespace br
