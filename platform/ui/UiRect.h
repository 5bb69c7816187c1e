#pragma once
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class Canvas;

// An axis-aligned rectangle.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an interface element sits inside its parent's rectangle, in canvas units (the
// 1080 x 1920 reference canvas, origin bottom-left, y up).
//   anchorMin/anchorMax: fractions of the parent rectangle; equal anchors pin a point, apart
//     they stretch the element with the parent.
//   pivot: the fraction of the element's own rectangle that its object's position marks.
//   anchoredPosition: the pivot's offset from the anchor point (the point at `pivot` inside
//     the anchor rectangle).
//   sizeDelta: the size minus the anchor rectangle's size (the plain size when anchors meet).
// The object's transform is the one truth for where the element is: game code may move the
// object directly (flying coins, layouts) and AnchoredPosition() follows. Changing anchors,
// pivot or size keeps the anchored positions of the element and everything under it, as an
// interface designer expects when a panel is resized.
class UiRect : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchors(const Vec2& anchorMin, const Vec2& anchorMax);
    void SetAnchor(const Vec2& anchor) { SetAnchors(anchor, anchor); }
    void SetPivot(const Vec2& pivot);
    void SetSizeDelta(const Vec2& sizeDelta);
    // Sets sizeDelta so that Size() becomes `size` under the current parent.
    void SetSize(const Vec2& size);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& position);
    // Everything at once, the usual way the scene assembly places an element.
    void Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
             const Vec2& sizeDelta);

    Vec2 Size() const;
    // The rectangle in the object's own space (its position is the pivot).
    Rect LocalRect() const;
    // The rectangle in canvas coordinates (the bounds, should the element be rotated).
    Rect CanvasRect() const;
    bool HitTest(const Vec2& canvasPoint) const { return CanvasRect().Contains(canvasPoint); }

    // The rectangle this element is anchored in, in the parent object's space: the parent's
    // UiRect, else the canvas.
    Rect ParentRect() const;

    // Keeps the anchored positions of every element under `root` (itself included) across a
    // change of geometry, such as a new screen size. Nested scopes are fine.
    class KeepAnchoredPositions {
    public:
        explicit KeepAnchoredPositions(SceneObject& root);
        ~KeepAnchoredPositions();
        KeepAnchoredPositions(const KeepAnchoredPositions&) = delete;
        KeepAnchoredPositions& operator=(const KeepAnchoredPositions&) = delete;

    private:
        struct Entry {
            UiRect* rect;
            Vec2 anchored;
        };
        std::vector<Entry> _entries;
    };

private:
    Vec2 AnchorReference() const;   // the anchor point in the parent's space
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _sizeDelta{100.0f};
};

}   // namespace br
