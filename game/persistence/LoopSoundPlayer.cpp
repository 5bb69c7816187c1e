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
    Ref<LoopSoundPlayer> self(this);
    settings->SubscribeChangeSoundStatusEvent([self](bool on) {
        if (!self || !self->soundPlayer) return;
        self->soundPlayer->SetVolume(on ? self->volume : 0.0f);
    });
}

} // namespace br
