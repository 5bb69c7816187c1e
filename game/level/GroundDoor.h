#pragma once
#include "platform/scene/Component.h"

namespace br {

class Animator;
class Collider;

// A door that opens for every racer walking into its trigger.
class GroundDoor : public Component {
public:
    Animator* animator =
        nullptr;   // set by the assembly, the level builder and the brick templates: has an "Open" trigger

    void OnTriggerBegin(Collider& other) override;
};

}   // namespace br
