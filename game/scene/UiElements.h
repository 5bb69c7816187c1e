#pragma once
#include <string>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"
#include "platform/ui/UiImage.h"

namespace br {

class Scene;
class SceneObject;
class UiButton;
class UiText;

// Small helpers the assembly steps use to lay out state-only interface elements the way an
// interface designer would in the editor.
namespace ui {

inline const Color kPanelColor(0.1f, 0.1f, 0.15f, 0.92f);
inline const Color kGreen(0.2f, 0.65f, 0.3f, 1.0f);
inline const Color kGrey(0.45f, 0.45f, 0.5f, 1.0f);
inline const Color kGold(1.0f, 0.8f, 0.2f, 1.0f);
inline const Color kRed(0.9f, 0.2f, 0.2f, 1.0f);
// The screen's main button (Play), and the buttons that cost an ad.
inline const Color kMain(1.0f, 0.55f, 0.1f, 1.0f);
inline const Color kAdBlue(0.2f, 0.45f, 0.85f, 1.0f);

// The interface's one stacking order, lowest first: what a race shows (the game panel and
// the counters), the screens between races, what opens over a screen (the shop, the chests,
// the booster offer), flying coins and keys, messages, the ad's loading panel, and the ad.
// Everything from the overlays up except the flying pictures is modal: it takes the input
// of all beneath it.
enum Layer : int {
    kLayerHud = 0,
    kLayerPanel = 100,
    kLayerOverlay = 200,
    kLayerFlying = 300,
    kLayerMessage = 400,
    kLayerAdLoading = 500,
    kLayerAd = 600,
};
// Puts `object` (and its tree) at `layer`; modal as the order above says, and a message
// shades the screen beneath it.
void SetLayer(SceneObject& object, Layer layer);

// Pinned at `anchor` of its parent, its centre `position` away.
SceneObject& Element(Scene& scene, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// Stretched over the whole parent.
SceneObject& Cover(Scene& scene, SceneObject& parent, const std::string& name);
UiImage& Image(SceneObject& object, Color color, UiShape shape = UiShape::RoundedRectangle, std::string icon = {});
// A full-screen panel: a plain rectangle over the whole parent.
SceneObject& Panel(Scene& scene, SceneObject& parent, const std::string& name);
// A label covering `parent`.
UiText& Label(Scene& scene, SceneObject& parent, const std::string& name, std::string text, float fontSize = 48.0f);
// A rounded button with a click sound and a centred label, pinned at the parent's centre.
UiButton& Button(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
                 Vec2 size, Color color = kGreen);

// The ad picture at the left end of a button that costs an ad; its label moves right of it.
void AdBadge(Scene& scene, UiButton& button);

}   // namespace ui
}   // namespace br
