#pragma once
#include "platform/core/MathUtil.h"
#include "platform/scene/Template.h"

namespace br {

// The two brick models the pools copy: a carried brick (for a racer's column) and a loose
// brick (lying on a stage). The scene assembly hands them to BrickHolder and NewBrickManager.
struct BrickTemplates {
    // Fits the column's slot spacing (0.16) with a small gap.
    static constexpr Vec3 kBrickSize{0.5f, 0.15f, 0.3f};

    // The brick looks of the shop, "brick/0" onwards; as many as its catalogue has.
    static constexpr int kBrickLooks = 5;

    // Root: Brick, a ColorSelector painting the look children "Look0".."Look4" and a
    // SkinSelector showing the chosen one, and two trails on children at its left and right
    // ends.
    static Template CarriedBrick();
    // Root (tag "NewBrick"): NewBrick, a Rigidbody, a box Collider standing on the floor and an
    // Animator with the "Show Brick" state; child "Model" carries the brick model.
    static Template LooseBrick();
};

}   // namespace br
