#pragma once
#include "game/flow/Singleton.h"
#include "platform/core/EventList.h"

namespace br {

class AudioClip;
class AudioPlayer;

// Plays the game's one-time sounds, only while sound is switched on.
class SoundsManager : public Singleton<SoundsManager> {
public:
    AudioPlayer* soundPlayer = nullptr;       // set by the assembly: plays every one-time sound
    const AudioClip* buttonSound = nullptr;   // set by the assembly: the default click sound

    // Full volume; an empty clip is ignored.
    void PlaySound(const AudioClip* clip);
    // At `volume` limited to [0, 1].
    void PlaySound(const AudioClip* clip, float volume);
    void PlayButtonSound();
    // Whether sound is allowed; false until the settings first announce the switch.
    bool canPaySound() const { return _canPlaySound; }

    void OnCreate() override;

private:
    bool _canPlaySound = false;
    Subscription _subscription;   // released with the component
};

}   // namespace br
