/*
 * Builds plain interface elements in code: a scene object with a UiRect, then pictures, text and a
 * button stacked on it. Element pins a box of fixed size to one point of its parent, Cover
 * stretches over the parent, and the larger helpers are put together from these two. Button names
 * its text child "Label", and AdBadge finds it again by that name.
 */
#include "game/scene/UiElements.h"

#include "game/persistence/ButtonSound.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br::ui {

void SetLayer(SceneObject& object, Layer layer) {
    UiLayer* own = object.GetComponent<UiLayer>();
    if (!own) own = &object.AddComponent<UiLayer>();
    own->order = layer;
    // The overlay at 200 and the message at 400 take the input; the flying layer at 300 lies
    // between them but is left out, so a coin in flight does not block presses below it.
    own->modal = layer >= kLayerOverlay && layer != kLayerFlying;
    // A message is a card, not a screen: the screen under it is shaded.
    own->dimBeneath = layer == kLayerMessage ? 0.45f : 0.0f;
}

SceneObject& Element(Scene& scene, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<UiRect>().Set(anchor, anchor, Vec2(0.5f), position, size);
    return o;
}

SceneObject& Cover(Scene& scene, SceneObject& parent, const std::string& name) {
    SceneObject& o = scene.CreateObject(name, &parent);
    // The anchors span the parent from corner to corner, so the size is a difference from the
    // parent's and zero means exactly as large.
    o.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    return o;
}

UiImage& Image(SceneObject& object, Color color, UiShape shape, std::string icon) {
    UiImage& image = object.AddComponent<UiImage>();
    image.color = color;
    image.shape = shape;
    image.icon = std::move(icon);
    return image;
}

SceneObject& Panel(Scene& scene, SceneObject& parent, const std::string& name) {
    SceneObject& panel = Cover(scene, parent, name);
    Image(panel, kPanelColor, UiShape::Rectangle);
    return panel;
}

UiText& Label(Scene& scene, SceneObject& parent, const std::string& name, std::string text, float fontSize) {
    SceneObject& o = Cover(scene, parent, name);
    UiText& label = o.AddComponent<UiText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

UiButton& Button(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
                 Vec2 size, Color color) {
    SceneObject& o = Element(scene, parent, name, Vec2(0.5f), position, size);
    Image(o, color);
    UiButton& button = o.AddComponent<UiButton>();
    o.AddComponent<ButtonSound>();
    Label(scene, o, "Label", text);
    return button;
}

void AdBadge(Scene& scene, UiButton& button) {
    SceneObject& o = button.Object();
    const UiRect* rect = o.GetComponent<UiRect>();
    const float height = rect ? rect->Size().y : 120.0f;
    const float side = height * 0.7f;
    SceneObject& badge = Element(scene, o, "Ad", Vec2(0.0f, 0.5f), Vec2(height * 0.5f, 0.0f), Vec2(side));
    Image(badge, kRed, UiShape::Circle, "ad").raycastTarget = false;
    // A button 120 high moves its label 48 to the right and narrows it by 96, so the left edge
    // starts 96 in and the right edge stays where it was.
    if (SceneObject* label = o.Find("Label"))
        if (UiRect* r = label->GetComponent<UiRect>())
            r->Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(height * 0.4f, 0.0f), Vec2(-height * 0.8f, 0.0f));
}

}   // namespace br::ui
