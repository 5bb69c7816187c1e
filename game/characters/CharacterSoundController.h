#pragma once
#include "platform/scene/Component.h"

namespace br {

class AudioClip;
class AudioPlayer;

// A racer's sound effects on its own player. One short lock per racer drops sounds that come
// too close together; only the player's racer asks for vibrations.
class CharacterSoundController : public Component {
public:
    static constexpr float _delayDuration = 0.05f;

    AudioPlayer* soundPlayer = nullptr;   // set by the assembly
    const AudioClip* hitSound = nullptr;
    const AudioClip* fallSound = nullptr;
    const AudioClip* positiveGateSound = nullptr;
    const AudioClip* negativeGateSound = nullptr;
    const AudioClip* trampolineSound = nullptr;
    const AudioClip* fanSound = nullptr;
    const AudioClip* slideSound = nullptr;
    const AudioClip* pickupSound = nullptr;
    const AudioClip* dropSound = nullptr;

    void Init(bool isPlayer) { _isPlayer = isPlayer; }

    void PlayHitSound();
    void PlayFallSound();
    void PlayGateSound(bool positive);
    void PlayTrampolineSound();
    void PlayFanSound();
    void PlaySlideSound();
    void PlayPickupSound();
    void PlayDropSound();

    bool isPlayer() const { return _isPlayer; }
    // A new sound may play (the lock is open).
    bool endDelay() const;

private:
    void PlaySound(const AudioClip* clip, float delayDuration);
    void SmallVibration();
    void VerySmallVibration();

    bool _isPlayer = false;
    // The lock is kept as the game time at which it opens again rather than as a delayed call,
    // so a racer's sounds start no routine (and allocate nothing) during a race.
    double _endDelayTime = -1.0;
};

}   // namespace br
