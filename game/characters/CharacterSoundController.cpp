/*
 * The public Play methods each pass a clip and a lock length to PlaySound, then ask for a
 * vibration. PlaySound drops the clip unless sounds are allowed and the shared lock has run out,
 * and otherwise starts a new lock. The vibration does not depend on that outcome, so the player's
 * racer still asks for it when the sound is dropped.
 */
#include "game/characters/CharacterSoundController.h"

#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"

namespace br {

// The small margin opens the lock on time even when rounding leaves the clock a hair short of it.
bool CharacterSoundController::endDelay() const { return GetScene().Time() + 1e-6 >= _endDelayTime; }

void CharacterSoundController::PlaySound(const AudioClip* clip, float delayDuration) {
    SoundsManager* sounds = SoundsManager::Instance();
    if (!sounds || !sounds->canPaySound() || !endDelay()) return;
    if (soundPlayer) soundPlayer->PlayOneShot(clip, 1.0f);
    // A dropped sound returns before this, so a burst of calls cannot keep extending the lock.
    // With 0.05, a sound at 2.00 drops one at 2.03 and lets one at 2.06 through.
    _endDelayTime = GetScene().Time() + delayDuration;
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
    // The lock is shared, so for 1.5 s this also mutes the racer's other sounds.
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

}   // namespace br
