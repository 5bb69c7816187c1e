#pragma once
#include "platform/scene/Component.h"

namespace br {

class ColorSelector;

// The turntable of a skin preview: turns the model slowly while its tab is open and paints it
// in the player's colour, following later colour choices.
class ShopPreview : public Component {
public:
    ColorSelector* colorSelector =
        nullptr;               // set by the assembly, the level builder and the brick templates: may be empty
    float turnSpeed = 45.0f;   // set by the assembly: degrees per second

    void OnStart() override;
    void OnFrame(float dt) override;
};

}   // namespace br
