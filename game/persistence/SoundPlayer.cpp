/*
 * Passes the clip to the full-volume overload of SoundsManager; without a manager the request is
 * dropped.
 */
#include "game/persistence/SoundPlayer.h"

#include "game/persistence/SoundsManager.h"

namespace br {

void SoundPlayer::PlaySound(const AudioClip* clip) {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(clip);
}

}   // namespace br
