/*
 * Records whether a booster is on and shows its objects to match.
 */
#include "game/boosters/Booster.h"

#include "platform/scene/SceneObject.h"

namespace br {

void Booster::SetBooster(bool value) {
    _isActive = value;
    for (SceneObject* o : boosterObjects)
        if (o) o->SetActive(value);
}

}   // namespace br
