#pragma once
#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"

namespace br {

class Animator;
class SceneObject;

// A part the poser adds to a posed model for drawing only (hands, feet): a model id, its
// transform in the animator object's space, and its colour.
struct PoseExtra {
    std::string_view model;   // must outlive the frame (a literal or a stored name)
    Mat4 local{1.0f};
    Vec4 color{1.0f};
};

// Procedural animation for the window: turns an animator's state into poses of the parts
// below the animator's object. The scene is left as it is; only what is drawn moves, so the
// headless game and the window run the same transforms.
class ProceduralPoser {
public:
    virtual ~ProceduralPoser() = default;
    // Whether this poser animates the model `animator` drives.
    virtual bool Poses(const Animator& animator) const = 0;
    // An extra transform for `part` (a direct child of the animator's object), applied in the
    // animator object's space before the part's own.
    virtual Mat4 PartPose(const Animator& animator, const SceneObject& part, double time) = 0;
    // Parts to draw besides the scene's own, appended to `out`.
    virtual void Extras(const Animator& animator, double time, std::vector<PoseExtra>& out) {
        (void)animator;
        (void)time;
        (void)out;
    }
};

}   // namespace br
