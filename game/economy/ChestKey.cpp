/*
 * Handles the pickup of a key: Reward counts it, plays its sound and destroys its object. The key
 * disappears even when AddKey turns it away because the limit is reached.
 */
#include "game/economy/ChestKey.h"

#include "game/economy/ChestKeyManager.h"
#include "game/persistence/SoundsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

void ChestKey::Reward() {
    SceneObject& self = Object();
    if (self.IsDestroyed()) return;   // touched twice before the end of the frame
    if (ChestKeyManager* keys = ChestKeyManager::Instance()) keys->AddKey(self.Position());
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(keySound);
    GetScene().Destroy(self);
}

}   // namespace br
