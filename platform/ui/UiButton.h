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
    // The button Enter presses on its screen until Tab picks another (the window's focus).
    bool defaultFocus = false;

    // Runs the click listeners, in subscription order, when the button can be pressed: it is
    // enabled, its object is active in the hierarchy, it is interactable and no modal layer
    // shown above it takes its input (UiLayer). Returns whether it did. Tests, bots and the
    // pointer all press buttons through here.
    bool Click();
    bool CanBeClicked() const;
    bool HitTest(const Vec2& canvasPoint) const;
    // A click listener that lives as long as the button: for wiring made with the interface
    // itself, whose target lives as long as the button (a message's own close button).
    void AddClickListener(EventList<>::Listener listener) { _ownListeners += onClick.Subscribe(std::move(listener)); }

    // The button a press at `canvasPoint` reaches on the scene's canvases (UiStack::ButtonAt):
    // the topmost element there that catches presses, in drawing order, then the nearest
    // button on it or above it. nullptr when nothing is there, the topmost element belongs to
    // no button (a panel background blocks what lies behind it), or a modal layer takes it.
    static UiButton* ButtonAt(const Scene& scene, const Vec2& canvasPoint);
    // Presses what ButtonAt finds; false when nothing was clicked.
    static bool ClickAt(const Scene& scene, const Vec2& canvasPoint);

private:
    Subscriptions _ownListeners;
};

}   // namespace br
