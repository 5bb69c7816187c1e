#pragma once
#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class Scene;

// A pressable element: its area is the UiRect of its object.
class UiButton : public Component {
public:
    EventList<> onClick;
    bool interactable = true;

    // Runs the click listeners, in subscription order, when the button can be pressed: it is
    // enabled, its object is active in the hierarchy, and it is interactable. Returns whether
    // it did. Tests, bots and the pointer all press buttons through here.
    bool Click();
    bool CanBeClicked() const { return interactable && IsActiveAndEnabled(); }
    bool HitTest(const Vec2& canvasPoint) const;
    // A click listener that lives as long as the button: for wiring made with the interface
    // itself, whose target lives as long as the button (a message's own close button).
    void AddClickListener(EventList<>::Listener listener) { _ownListeners += onClick.Subscribe(std::move(listener)); }

    // The button a press at `canvasPoint` reaches: the topmost element there that catches
    // presses (an active button, or an image with raycastTarget), drawn last in sibling order,
    // then the nearest button on it or above it. nullptr when nothing is there or the topmost
    // element belongs to no button (a panel background blocks what lies behind it).
    static UiButton* ButtonAt(const Scene& scene, const Vec2& canvasPoint);
    // Presses what ButtonAt finds; false when nothing was clicked.
    static bool ClickAt(const Scene& scene, const Vec2& canvasPoint);

private:
    Subscriptions _ownListeners;
};

} // namespace br
