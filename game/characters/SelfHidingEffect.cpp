/*
 * Counts down from duration at each enable and deactivates its own object at zero.
 */
#include "game/characters/SelfHidingEffect.h"

#include "platform/scene/SceneObject.h"

namespace br {

void SelfHidingEffect::OnEnable() { _remaining = duration; }

void SelfHidingEffect::OnFrame(float dt) {
    _remaining -= dt;
    if (_remaining <= 0.0f) Object().SetActive(false);
}

}   // namespace br
