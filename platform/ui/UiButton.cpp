/*
 * Finds the button under a canvas point and runs its click listeners. ButtonAt walks the scene
 * from its roots, keeps the last element that catches the press and climbs from there to a button.
 * Click then decides whether that button may be pressed.
 */
#include "platform/ui/UiButton.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace br {
namespace {

bool CatchesPress(const SceneObject& o, const Vec2& p) {
    const UiRect* rect = o.GetComponent<UiRect>();
    if (!rect) return false;
    bool catches = false;
    // interactable is not asked here: an enabled button that is not interactable still catches the
    // press, and Click then returns false.
    if (const UiButton* b = o.GetComponent<UiButton>()) catches = b->Enabled();
    if (!catches)
        if (const UiImage* img = o.GetComponent<UiImage>()) catches = img->Enabled() && img->raycastTarget;
    return catches && rect->HitTest(p);
}

// Later siblings and children are drawn over earlier ones, so the last hit in pre-order wins.
void Pick(const SceneObject& o, const Vec2& p, const SceneObject*& top) {
    if (!o.ActiveInHierarchy()) return;
    if (CatchesPress(o, p)) top = &o;
    // Children are tested even when the point misses their parent, since they may reach outside
    // its rectangle.
    for (const SceneObject* child : o.Children()) Pick(*child, p, top);
}

} // namespace

bool UiButton::Click() {
    if (!CanBeClicked()) return false;
    onClick.Invoke();
    return true;
}

bool UiButton::HitTest(const Vec2& canvasPoint) const {
    const UiRect* rect = GetComponent<UiRect>();
    return rect && rect->HitTest(canvasPoint);
}

UiButton* UiButton::ButtonAt(const Scene& scene, const Vec2& canvasPoint) {
    const SceneObject* top = nullptr;
    for (const SceneObject* root : scene.Roots()) Pick(*root, canvasPoint, top);
    return top ? top->GetComponentInParent<UiButton>() : nullptr;
}

bool UiButton::ClickAt(const Scene& scene, const Vec2& canvasPoint) {
    UiButton* b = ButtonAt(scene, canvasPoint);
    return b && b->Click();
}

} // namespace br
