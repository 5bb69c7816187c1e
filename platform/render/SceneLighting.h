#pragma once
#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

// The light and sky of a scene: the sun's colour and the ambient from above and below, the
// sky's colours from the horizon up, and how many stars show. The renderer takes the first
// active one it meets; without one it keeps its own settings. The horizon colour is also
// the fog's, so far floors fade into the sky.
class SceneLighting : public Component {
public:
    Color lightColor{0.62f, 0.6f, 0.55f, 1.0f};
    Color skyAmbient{0.5f, 0.53f, 0.6f, 1.0f};
    Color groundAmbient{0.3f, 0.28f, 0.28f, 1.0f};
    Color skyHorizon{0.62f, 0.82f, 0.98f, 1.0f};
    Color skyZenith{0.34f, 0.58f, 0.95f, 1.0f};
    float stars = 0.0f;   // 0: none, 1: a clear night's worth
    // A soft disc in the sky (a sun or a moon) towards `sunDirection`, `sunSize` radians
    // across; 0 hides it. It stands where the players look, ahead and up, not where the
    // shadows say the light is: a sun behind the camera would never be seen.
    float sunSize = 0.0f;
    Vec3 sunDirection{0.35f, 0.5f, 1.0f};
    Color sunColor{1.0f, 0.97f, 0.85f, 1.0f};
};

}   // namespace br
