#pragma once
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class AudioPlayer;

// Mutes a looping sound player (such as the music) while sound is switched off. A player set
// to start when enabled waits for the sound switch instead: it starts once sound is announced
// on, so a game started with sound off never plays a note of it.
class LoopSoundPlayer : public Component {
public:
    AudioPlayer* soundPlayer = nullptr;   // set by the assembly
    float volume = 1.0f;                  // set by the assembly: its volume while sound is on

    void OnCreate() override;

private:
    bool _startWithSound = false;
    Subscription _subscription;   // released with the component
};

}   // namespace br
