#pragma once
#include <memory>

#include "platform/scene/Component.h"

namespace br {

class AudioClip;

// A key lying in a level (tag "ChestKey"); the player's racer picks it up by running into it.
class ChestKey : public Component {
public:
    const AudioClip* keySound = nullptr;   // set by the assembly
    // Keeps keySound alive when it is the key template's own copy.
    std::shared_ptr<const AudioClip> keySoundOwner;

    // Counts the key (nothing beyond 3 held), plays its sound and removes it.
    void Reward();
};

}   // namespace br
