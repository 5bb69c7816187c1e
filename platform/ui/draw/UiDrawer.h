#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/scene/ComponentCache.h"

struct ImDrawList;

namespace br {

class Canvas;
class Joystick;
class Scene;
class SceneObject;
class UiButton;
class UiFonts;
class UiImage;
class UiRawImage;
class UiText;
struct WorldLabel;

// Where the interface goes in the window this frame.
struct UiFrame {
    PixelRect viewport;   // the game's rectangle, drawable pixels from the bottom-left
    int drawableHeight = 0;
    float pixelsPerPoint = 1.0f;   // ImGui works in window points
    Mat4 worldToClip{1.0f};        // the main camera's, for texts standing in the world
    // The GL texture of a render texture id (0 for none).
    std::function<unsigned(std::uint32_t)> textureOf;
};

// Draws the scene's interface with ImGui draw lists: every canvas, layer by layer in the
// stacking order of UiStack, each layer's elements in sibling order (an object's image, then
// its text, then its children), scaled from the 1080 x 1920 reference canvas into the game's
// rectangle. Also the floating joystick while a finger
// holds it, and the texts that stand in the world (gate values, coin amounts) at their
// projected places.
class UiDrawer {
public:
    explicit UiDrawer(const UiFonts& fonts) : _fonts(fonts) {}

    // `focus`: the button Tab picked, ringed right after its own tree, so whatever stands
    // above it covers the ring too.
    void DrawCanvases(const Scene& scene, ImDrawList& list, const UiFrame& frame, const UiButton* focus = nullptr);
    void DrawWorldLabels(const std::vector<WorldLabel>& labels, ImDrawList& list, const UiFrame& frame);
    void DrawJoysticks(const Scene& scene, ImDrawList& list, const UiFrame& frame);
    // A ring around the button Enter would press.
    void DrawFocus(const UiButton& button, ImDrawList& list, const UiFrame& frame);

    // Elements drawn by the last DrawCanvases (for the inspector).
    std::size_t ElementsDrawn() const { return _drawn; }

private:
    void DrawObject(const SceneObject& object, const Canvas& canvas, ImDrawList& list, const UiFrame& frame);
    void DrawImage(const UiImage& image, const SceneObject& object, const Canvas& canvas, ImDrawList& list,
                   const UiFrame& frame);
    void DrawRawImage(const UiRawImage& image, const SceneObject& object, const Canvas& canvas, ImDrawList& list,
                      const UiFrame& frame);
    void DrawText(const UiText& text, const SceneObject& object, const Canvas& canvas, ImDrawList& list,
                  const UiFrame& frame);

    const UiFonts& _fonts;
    std::size_t _drawn = 0;
    const UiButton* _focus = nullptr;
    std::vector<const SceneObject*> _layers;
    // Looked up again only when the scene's tree changes, not walked every frame.
    ComponentCache<Canvas> _canvases;
    ComponentCache<Joystick> _joysticks;
};

}   // namespace br
