#pragma once
#include "platform/core/MathUtil.h"

namespace br {

// A probe ray as the racers and boosters keep it: where the last sweep started and where it
// pointed. Stored for debug drawing.
struct ProbeRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}   // namespace br
