#include "game/characters/CharacterSoundController.h"

#include "game/flow/DelayAction.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Ref.h"

namespace br {

void CharacterSoundController::PlaySound(const AudioClip* clip, float delayDuration) {
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds || !sounds->canPaySound() || !_endDelay) return;
    if (soundPlayer) soundPlayer->PlayOneShot(clip, 1.0f);
    _endDelay = false;
    // The lock reopens through a delayed call that may outlive this racer in a torn-down
    // scene: it checks the racer is still there.
    Ref<CharacterSoundController> self(this);
    auto reopen = [self] {
        if (CharacterSoundController* s = self.Get()) s->_endDelay = true;
    };
    if (DelayAction* delay = DelayAction::Instance()) delay->StartAction(reopen, delayDuration);
    else CallLater(delayDuration, reopen);
}

void CharacterSoundController::SmallVibration() {
    if (!_isPlayer) return;
    if (VibrationManager* v = VibrationManager::Instance()) v->SmallVibration();
}

void CharacterSoundController::VerySmallVibration() {
    if (!_isPlayer) return;
    if (VibrationManager* v = VibrationManager::Instance()) v->VerySmallVibration();
}

void CharacterSoundController::PlayHitSound() {
    PlaySound(hitSound, _delayDuration);
    SmallVibration();
}

void CharacterSoundController::PlayFallSound() {
    PlaySound(fallSound, _delayDuration);
    SmallVibration();
}

void CharacterSoundController::PlayGateSound(bool positive) {
    PlaySound(positive ? positiveGateSound : negativeGateSound, _delayDuration);
    SmallVibration();
}

void CharacterSoundController::PlayTrampolineSound() {
    PlaySound(trampolineSound, 0.25f);
    SmallVibration();
}

void CharacterSoundController::PlayFanSound() {
    PlaySound(fanSound, 0.25f);
    SmallVibration();
}

void CharacterSoundController::PlaySlideSound() {
    PlaySound(slideSound, 1.5f);
    SmallVibration();
}

void CharacterSoundController::PlayPickupSound() {
    PlaySound(pickupSound, _delayDuration);
    VerySmallVibration();
}

void CharacterSoundController::PlayDropSound() {
    PlaySound(dropSound, _delayDuration);
    VerySmallVibration();
}

} // namespace br
