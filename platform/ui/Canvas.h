#pragma once
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// The root of an interface. Elements are laid out on a reference canvas (1080 x 1920 units,
// a portrait phone) and the canvas is scaled to the screen: the scale blends, in log space,
// between fitting the width (match 0) and fitting the height (match 1), so the canvas keeps
// the reference size along the matched side and grows or shrinks along the other.
// Screen coordinates are pixels with the origin at the bottom-left, y up (the window layer
// flips its own top-left pointer positions); canvas coordinates are canvas units, also from
// the bottom-left. The canvas object stays at the world origin; its rectangle is
// (0, 0)-(Size()) in its own space.
class Canvas : public Component {
public:
    static constexpr bool kListedInScene = true;   // the window scales and draws every canvas each frame
    static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};

    // Each of these changes the canvas size; elements keep their anchored positions (a
    // stretched panel stays stretched over the new canvas).
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(const Vec2& pixels);   // the window's size in pixels
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);   // [0, 1]
    Vec2 ReferenceSize() const { return _referenceSize; }
    void SetReferenceSize(const Vec2& size);

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units: the reference size along the matched side.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(const Vec2& screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(const Vec2& canvas) const { return canvas * ScaleFactor(); }

    // The canvas above an object (itself included), or nullptr.
    static Canvas* Of(const SceneObject& object);

private:
    Vec2 _screenSize = kReferenceSize;
    Vec2 _referenceSize = kReferenceSize;
    float _match = 0.5f;
};

}   // namespace br
