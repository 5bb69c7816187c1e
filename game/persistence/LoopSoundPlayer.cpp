/*
 * Follows the sound switch through volume rather than by stopping the player: each announcement
 * from Settings sets it to the configured level or to 0. OnCreate takes over the player's
 * start-on-enable flag and subscribes, so that the first announcement with sound on does the
 * starting.
 */
#include "game/persistence/LoopSoundPlayer.h"

#include "game/persistence/Settings.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace br {

void LoopSoundPlayer::OnCreate() {
    Settings* settings = GetScene().FindComponent<Settings>();
    if (!settings) {
        Log::Warning("LoopSoundPlayer: no active Settings in the scene");
        return;
    }
    // Creation runs before enabling: the player has not started yet.
    if (soundPlayer && soundPlayer->playOnEnable) {
        soundPlayer->playOnEnable = false;
        _startWithSound = true;
    }
    Ref<LoopSoundPlayer> self(this);
    _subscription = settings->SubscribeChangeSoundStatusEvent([self](bool on) {
        if (!self || !self->soundPlayer) return;
        self->soundPlayer->SetVolume(on ? self->volume : 0.0f);
        // Switching off leaves a running loop running at volume 0, so IsPlaying keeps it from
        // being started again when sound returns.
        if (on && self->_startWithSound && !self->soundPlayer->IsPlaying()) self->soundPlayer->Play();
    });
}

}   // namespace br
