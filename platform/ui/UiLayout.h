#pragma once
#include "platform/scene/Component.h"

namespace br {

enum class LayoutDirection { Horizontal, Vertical };
// Placement across the layout's direction: left/top, centre, or right/bottom.
enum class LayoutAlign { Start, Center, End };

struct UiPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places the active children that have a UiRect one after another in sibling order: left to
// right, or top to bottom, `spacing` apart, inside the padding of this object's UiRect.
// Children keep their own sizes. Runs before the first frame and every frame, so moving a
// child to another sibling index moves it on screen by the next frame; Rebuild() places
// them at once.
class UiLayout : public Component {
public:
    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0.0f;
    UiPadding padding;
    LayoutAlign childAlignment = LayoutAlign::Start;

    void Rebuild();

    void OnStart() override { Rebuild(); }
    void OnFrame(float) override { Rebuild(); }
};

}   // namespace br
