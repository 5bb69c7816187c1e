/*
 * Walks the active children once with a cursor along the main axis and writes each child's local
 * position, working from sizes and pivots that it leaves as they are.
 */
#include "platform/ui/UiLayout.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace br {

void UiLayout::Rebuild() {
    const UiRect* own = GetComponent<UiRect>();
    if (!own) return;
    // LocalRect has this object's pivot at its origin, which is also the space of the children's
    // local positions, so no conversion is needed.
    const Rect area = own->LocalRect();
    const Vec2 lo(area.min.x + padding.left, area.min.y + padding.bottom);
    const Vec2 hi(area.max.x - padding.right, area.max.y - padding.top);
    const bool horizontal = direction == LayoutDirection::Horizontal;
    // The main axis runs from the left edge, or down from the top edge.
    float cursor = horizontal ? lo.x : hi.y;

    for (SceneObject* child : Object().Children()) {
        // A skipped child does not move the cursor, so hidden children leave no gap.
        if (!child->ActiveSelf()) continue;
        const UiRect* rect = child->GetComponent<UiRect>();
        if (!rect) continue;
        const Vec2 size = rect->Size();
        const Vec2 pivot = rect->Pivot();
        Vec2 pos(0.0f);
        if (horizontal) {
            // The position marks the child's pivot, not its edge: with the cursor at 10, width
            // 100, pivot 0.5 and spacing 8, the child goes to 60 and the cursor to 118.
            pos.x = cursor + pivot.x * size.x;
            cursor += size.x + spacing;
            switch (childAlignment) {
            case LayoutAlign::Start: pos.y = hi.y - (1.0f - pivot.y) * size.y; break;
            case LayoutAlign::Center: pos.y = (lo.y + hi.y) * 0.5f + (pivot.y - 0.5f) * size.y; break;
            case LayoutAlign::End: pos.y = lo.y + pivot.y * size.y; break;
            }
        } else {
            pos.y = cursor - (1.0f - pivot.y) * size.y;
            cursor -= size.y + spacing;
            switch (childAlignment) {
            case LayoutAlign::Start: pos.x = lo.x + pivot.x * size.x; break;
            case LayoutAlign::Center: pos.x = (lo.x + hi.x) * 0.5f + (pivot.x - 0.5f) * size.x; break;
            case LayoutAlign::End: pos.x = hi.x - (1.0f - pivot.x) * size.x; break;
            }
        }
        const Vec3& current = child->LocalPosition();
        // Rebuild runs each frame, so an unchanged child is not written again; its z is kept
        // either way.
        if (current.x != pos.x || current.y != pos.y) child->SetLocalPosition(Vec3(pos, current.z));
    }
}

}   // namespace br
