/*
 * Keeps its own copy of the sound switch, updated by each Settings announcement, and checks it
 * before passing a clip to the shared player. A request made while the switch is off is dropped,
 * not queued for later.
 */
#include "game/persistence/SoundsManager.h"

#include <algorithm>

#include "game/persistence/Settings.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace br {

void SoundsManager::OnCreate() {
    Singleton<SoundsManager>::OnCreate();
    Settings* settings = GetScene().FindComponent<Settings>();
    if (!settings) {
        Log::Warning("SoundsManager: no active Settings in the scene; sound stays off");
        return;
    }
    Ref<SoundsManager> self(this);
    _subscription = settings->SubscribeChangeSoundStatusEvent([self](bool on) {
        if (self) self->_canPlaySound = on;
    });
}

void SoundsManager::PlaySound(const AudioClip* clip) {
    if (_canPlaySound && clip && soundPlayer) soundPlayer->PlayOneShot(clip, 1.0f);
}

void SoundsManager::PlaySound(const AudioClip* clip, float volume) {
    // The limit turns a volume of 1.5 into 1 and -0.2 into 0.
    if (_canPlaySound && clip && soundPlayer) soundPlayer->PlayOneShot(clip, std::clamp(volume, 0.0f, 1.0f));
}

void SoundsManager::PlayButtonSound() { PlaySound(buttonSound); }

}   // namespace br
