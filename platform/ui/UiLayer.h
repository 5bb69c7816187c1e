#pragma once
#include "platform/scene/Component.h"

namespace br {

// Puts its object, and everything under it, at `order` in the interface's stacking: a canvas
// draws its layers from the lowest order up (equal orders in tree order), whatever order the
// objects were created in; a nested layer stands at its own order. Elements without a layer
// above them on their canvas are at order 0.
// A modal layer, while it is shown, takes all input from what is drawn beneath it: presses
// anywhere on the screen, the keys' focus and the joystick. Only the topmost modal counts.
class UiLayer : public Component {
public:
    int order = 0;
    bool modal = false;
    // A shade of black over all drawn beneath it (0: none), so a player sees that what lies
    // under a modal message waits.
    float dimBeneath = 0.0f;
};

}   // namespace br
