#pragma once
#include <functional>

#include "platform/core/MathUtil.h"
#include "platform/scene/Routine.h"

namespace br {

class SceneObject;

// The player's slide: straight to the target at a fixed speed, one frame at a time.
class NormalMove {
public:
    Routine MoveIE(SceneObject& object, Vec3 targetPosition, float speed, std::function<void()> start,
                   std::function<void()> end);
};

}   // namespace br
