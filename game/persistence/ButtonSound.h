#pragma once
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class AudioClip;

// Gives the button on its own object a click sound: its own clip, or the default one.
class ButtonSound : public Component {
public:
    const AudioClip* buttonSound = nullptr;   // set by the assembly; may be empty

    void OnCreate() override;
    void OnStart() override;

private:
    void PlayClickSound();
    Subscription _subscription;   // released with the component
};

}   // namespace br
