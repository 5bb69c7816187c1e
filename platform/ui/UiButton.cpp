/*
 * Finds the button under a point and presses it. UiStack decides what the point reaches, and Click
 * then applies the button's own conditions, so pointer presses and direct calls pass the same
 * test.
 */
#include "platform/ui/UiButton.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiStack.h"

namespace br {

bool UiButton::Click() {
    if (!CanBeClicked()) return false;
    onClick.Invoke();
    return true;
}

bool UiButton::CanBeClicked() const { return interactable && IsActiveAndEnabled() && !UiStack::BeneathModal(Object()); }

bool UiButton::HitTest(const Vec2& canvasPoint) const {
    const UiRect* rect = GetComponent<UiRect>();
    return rect && rect->HitTest(canvasPoint);
}

UiButton* UiButton::ButtonAt(const Scene& scene, const Vec2& canvasPoint) {
    // The canvases share the point: the game has one; a later one is drawn over an earlier.
    UiButton* found = nullptr;
    for (const Canvas* canvas : scene.FindComponents<Canvas>())
        if (UiButton* b = UiStack::ButtonAt(*canvas, canvasPoint)) found = b;
    return found;
}

bool UiButton::ClickAt(const Scene& scene, const Vec2& canvasPoint) {
    // The search ignores `interactable`: a button with it off still catches the press, and Click
    // then refuses it, so nothing behind that button is pressed instead.
    UiButton* b = ButtonAt(scene, canvasPoint);
    return b && b->Click();
}

}   // namespace br
