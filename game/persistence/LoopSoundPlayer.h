#pragma once
#include "platform/scene/Component.h"

namespace br {

class AudioPlayer;

// Mutes a looping sound player (such as the music) while sound is switched off.
class LoopSoundPlayer : public Component {
public:
    AudioPlayer* soundPlayer = nullptr;   // editor
    float volume = 1.0f;                  // editor: its volume while sound is on

    void OnCreate() override;
};

} // namespace br
