/*
 * Computes an element's rectangle from its parent's, recursing upwards until it meets an object
 * whose parent has no UiRect. Nothing is cached, so a change above shows in the next query. The
 * stored position belongs to the object's transform, and the geometry setters therefore wrap their
 * writes in KeepAnchoredPositions, which moves the objects to match.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace br {
namespace {

// Lists an object ahead of its children, the order in which the restoring destructor needs them.
void Collect(SceneObject& object, std::vector<UiRect*>& out) {
    if (UiRect* r = object.GetComponent<UiRect>()) out.push_back(r);
    for (SceneObject* child : object.Children()) Collect(*child, out);
}

}   // namespace

Rect UiRect::ParentRect() const {
    SceneObject* parent = Object().Parent();
    if (parent)
        if (const UiRect* pr = parent->GetComponent<UiRect>()) return pr->LocalRect();
    // A parent without a UiRect, such as a plain grouping object, gives the whole canvas
    // rectangle; with no canvas above, the reference size stands in.
    const Canvas* canvas = parent ? Canvas::Of(*parent) : nullptr;
    return Rect{Vec2(0.0f), canvas ? canvas->Size() : Canvas::kReferenceSize};
}

Vec2 UiRect::AnchorReference() const {
    const Rect pr = ParentRect();
    const Vec2 lo = pr.min + _anchorMin * pr.Size();
    const Vec2 hi = pr.min + _anchorMax * pr.Size();
    return lo + _pivot * (hi - lo);
}

// Anchors 0 and 1 across a parent 1000 wide with sizeDelta -40 give 960; equal anchors leave
// sizeDelta alone.
Vec2 UiRect::Size() const { return (_anchorMax - _anchorMin) * ParentRect().Size() + _sizeDelta; }

Rect UiRect::LocalRect() const {
    const Vec2 size = Size();
    const Vec2 lo = -_pivot * size;
    return Rect{lo, lo + size};
}

Rect UiRect::CanvasRect() const {
    const Rect local = LocalRect();
    const Canvas* canvas = Canvas::Of(Object());
    // The inverted start makes the first corner replace both bounds.
    Rect out{Vec2(1e30f), Vec2(-1e30f)};
    const Vec2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    for (const Vec2& c : corners) {
        // Going through world space and back into the canvas's space takes in the rotation and
        // scale of the objects between.
        Vec3 p = Object().TransformPoint(Vec3(c, 0.0f));
        if (canvas) p = canvas->Object().InverseTransformPoint(p);
        out.min = glm::min(out.min, Vec2(p));
        out.max = glm::max(out.max, Vec2(p));
    }
    return out;
}

Vec2 UiRect::AnchoredPosition() const { return Vec2(Object().LocalPosition()) - AnchorReference(); }

void UiRect::SetAnchoredPosition(const Vec2& position) {
    const Vec2 local = AnchorReference() + position;
    const Vec3& current = Object().LocalPosition();
    if (current.x != local.x || current.y != local.y) Object().SetLocalPosition(Vec3(local, current.z));
}

void UiRect::SetAnchors(const Vec2& anchorMin, const Vec2& anchorMax) {
    KeepAnchoredPositions keep(Object());
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
}

void UiRect::SetPivot(const Vec2& pivot) {
    KeepAnchoredPositions keep(Object());
    _pivot = pivot;
}

void UiRect::SetSizeDelta(const Vec2& sizeDelta) {
    KeepAnchoredPositions keep(Object());
    _sizeDelta = sizeDelta;
}

void UiRect::SetSize(const Vec2& size) { SetSizeDelta(size - (_anchorMax - _anchorMin) * ParentRect().Size()); }

void UiRect::Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
                 const Vec2& sizeDelta) {
    {
        // The inner block makes this scope end before the new position is set; otherwise its
        // destructor would put the old anchored position back over it.
        KeepAnchoredPositions keep(Object());
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
        _pivot = pivot;
        _sizeDelta = sizeDelta;
    }
    SetAnchoredPosition(anchoredPosition);
}

UiRect::KeepAnchoredPositions::KeepAnchoredPositions(SceneObject& root) {
    std::vector<UiRect*> rects;
    Collect(root, rects);
    _entries.reserve(rects.size());
    // Positions are recorded before the caller changes anything. The entries hold plain pointers,
    // so the rects must outlive the scope.
    for (UiRect* r : rects) _entries.push_back({r, r->AnchoredPosition()});
}

// Parents first: a child's anchor point depends on its parent's new rectangle.
UiRect::KeepAnchoredPositions::~KeepAnchoredPositions() {
    for (const Entry& e : _entries) e.rect->SetAnchoredPosition(e.anchored);
}

}   // namespace br
