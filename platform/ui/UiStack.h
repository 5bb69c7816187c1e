#pragma once
#include <vector>

#include "platform/core/MathUtil.h"

namespace br {

class Canvas;
class Scene;
class SceneObject;
class UiButton;

// The interface's stacking order, shared by drawing, pointer presses and key focus so that
// what a player sees on top is what takes the input. A canvas is drawn layer by layer (see
// UiLayer), each layer's tree in sibling order, an object before its children.
class UiStack {
public:
    // A layer's place in the drawing: its order, then where it stands in the canvas's tree.
    struct Key {
        int order = 0;
        int sequence = 0;
        bool operator<(const Key& o) const { return order != o.order ? order < o.order : sequence < o.sequence; }
        bool operator==(const Key& o) const = default;
    };
    // The objects that start a layer on `canvas` (the canvas's own object first, standing for
    // order 0), active ones only, sorted into drawing order. Reuses `out`.
    static void Layers(const Canvas& canvas, std::vector<const SceneObject*>& out);
    // Whether `object` starts a layer of its own (an enabled UiLayer).
    static bool StartsLayer(const SceneObject& object);

    // The topmost modal layer shown on `canvas`, or nullptr.
    static const SceneObject* TopModal(const Canvas& canvas);
    // The topmost modal shown on any canvas of the scene, or nullptr.
    static const SceneObject* TopModal(const Scene& scene);
    // Whether a modal layer drawn above `object` is shown (its input is taken then).
    static bool BeneathModal(const SceneObject& object);

    // The button a press at `canvasPoint` of `canvas` reaches: the topmost element there that
    // catches presses (an enabled button, or an image with raycastTarget), then the nearest
    // button on it or above it in the tree; nullptr when nothing is there, when the topmost
    // element belongs to no button (a panel background blocks what lies behind it), or when
    // the point is beneath a modal layer and outside everything above it.
    static UiButton* ButtonAt(const Canvas& canvas, const Vec2& canvasPoint);
    // The buttons a player can press now on every canvas, in drawing order (none beneath a
    // modal). Reuses `out`.
    static void PressableButtons(const Scene& scene, std::vector<UiButton*>& out);
};

}   // namespace br
