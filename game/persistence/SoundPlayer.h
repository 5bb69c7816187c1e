#pragma once
#include "platform/scene/Component.h"

namespace br {

class AudioClip;

// Forwards a sound request from an interface event or an animation to the sound manager,
// so it obeys the sound switch.
class SoundPlayer : public Component {
public:
    void PlaySound(const AudioClip* clip);
};

}   // namespace br
