#pragma once
#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label, drawn inside its object's UiRect.
class UiText : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 48.0f;   // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

}   // namespace br
