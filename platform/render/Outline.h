#pragma once
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

// An outline drawn around the meshes of its object; shown while enabled and active.
class Outline : public Component {
public:
    Color outlineColor = Color::Black();
    float outlineWidth = 4.0f;   // pixels
};

}   // namespace br
