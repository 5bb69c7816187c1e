#pragma once
#include <algorithm>
#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

enum class UiShape { Rectangle, RoundedRectangle, Circle };
// Which part of the image a fill amount below 1 keeps: from the left, from the bottom, or a
// clockwise sweep from the top.
enum class FillMethod { Horizontal, Vertical, Radial };

// A coloured shape or icon filling its object's UiRect. Also a target for pointer presses:
// an image with raycastTarget set catches a press over it, so elements behind it are not
// pressed (see UiButton::ButtonAt).
class UiImage : public Component {
public:
    Color color = Color::White();
    UiShape shape = UiShape::Rectangle;
    float cornerRadius = 24.0f;   // canvas units, for RoundedRectangle
    std::string icon;             // a named icon drawn instead of the shape when set
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

private:
    float _fillAmount = 1.0f;
};

}   // namespace br
