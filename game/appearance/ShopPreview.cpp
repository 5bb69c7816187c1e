#include "game/appearance/ShopPreview.h"

#include "game/appearance/ColorSelector.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

void ShopPreview::OnStart() {
    if (colorSelector) colorSelector->Init(0);
}

void ShopPreview::OnFrame(float) {
    // Real time: the shop turns on while an ad has stopped the game clock, too.
    const float dt = GetScene().UnscaledDeltaTime();
    const Quat turn = glm::angleAxis(glm::radians(turnSpeed * dt), math::kUp);
    Object().SetLocalRotation(turn * Object().LocalRotation());
}

}   // namespace br
