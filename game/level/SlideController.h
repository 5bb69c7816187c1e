#pragma once
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// On each slide (tag "Slide"): where a racer standing on it slides to.
class SlideController : public Component {
public:
    SceneObject* endTransform = nullptr;   // set by the level builder: the bottom end of the slide

    // The end point moved 0.2 along the slide's forward direction, so the racer clears it.
    Vec3 endPosition() const;
};

}   // namespace br
