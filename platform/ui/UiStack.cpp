/*
 * Works out what is drawn above what, and from that which elements get input. WalkCanvas visits
 * the shown objects in tree order and gives each the key of its layer; the queries are visitors
 * that compare those keys. A modal covers whatever has a smaller key than its own, and since a
 * larger one may turn up later in the walk, the verdict is reached only after the walk ends.
 */
#include "platform/ui/UiStack.h"

#include <algorithm>
#include <utility>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"

namespace br {
namespace {

using Key = UiStack::Key;

// A disabled UiLayer counts as none: its object stays in the layer it inherits.
const UiLayer* LayerOf(const SceneObject& o) {
    const UiLayer* layer = o.GetComponent<UiLayer>();
    return layer && layer->Enabled() ? layer : nullptr;
}

// One walk over a canvas's shown tree, numbering objects in tree order and telling the
// visitor each object with the key of the layer it is drawn in. Allocates nothing: buttons
// ask it on every press test.
template <class Visit> void Walk(const SceneObject& o, Key layer, int& sequence, Visit& visit) {
    // An inactive object is left out with its whole subtree and uses up no number.
    if (!o.ActiveInHierarchy()) return;
    const int at = ++sequence;
    // `layer` is passed by value and `sequence` by reference, so a new layer reaches the
    // descendants but not the siblings. With A (order 5), its child A1, then B, the keys are
    // {5,1}, {5,1} and {0,0}, at sequences 1, 2 and 3.
    if (const UiLayer* own = LayerOf(o)) layer = Key{own->order, at};
    visit(o, layer, at);
    for (const SceneObject* child : o.Children()) Walk(*child, layer, sequence, visit);
}

template <class Visit> void WalkCanvas(const Canvas& canvas, Visit& visit) {
    int sequence = 0;
    const SceneObject& root = canvas.Object();
    if (!root.ActiveInHierarchy()) return;
    // The canvas's object is fixed at {0,0} whatever UiLayer it carries. Its descendants are
    // numbered from 1, so a layer of order 0 still sorts after the base layer.
    visit(root, Key{0, 0}, 0);
    for (const SceneObject* child : root.Children()) Walk(*child, Key{0, 0}, sequence, visit);
}

bool IsModalStart(const SceneObject& o) {
    const UiLayer* layer = LayerOf(o);
    return layer && layer->modal;
}

// The topmost modal shown on the canvas, or nullptr.
const SceneObject* FindTopModal(const Canvas& canvas) {
    Key best{};
    const SceneObject* top = nullptr;
    auto visit = [&](const SceneObject& o, Key layer, int) {
        // The `!top` test is needed because `best` starts at {0,0}, which a modal of negative
        // order would never beat.
        if (&o != &canvas.Object() && IsModalStart(o) && (!top || best < layer)) {
            best = layer;
            top = &o;
        }
    };
    WalkCanvas(canvas, visit);
    return top;
}

bool CatchesPress(const SceneObject& o, const Vec2& p) {
    const UiRect* rect = o.GetComponent<UiRect>();
    if (!rect) return false;
    bool catches = false;
    // A disabled button can still catch the press through an image on the same object.
    if (const UiButton* b = o.GetComponent<UiButton>()) catches = b->Enabled();
    if (!catches)
        if (const UiImage* img = o.GetComponent<UiImage>()) catches = img->Enabled() && img->raycastTarget;
    return catches && rect->HitTest(p);
}

}   // namespace

bool UiStack::StartsLayer(const SceneObject& object) { return LayerOf(object) != nullptr; }

void UiStack::Layers(const Canvas& canvas, std::vector<const SceneObject*>& out) {
    out.clear();
    // Tree order is the walk's order, so a stable sort by order alone keeps it among equals.
    std::vector<std::pair<int, const SceneObject*>> found;
    // Only an object that opens a layer has its own number in its key; the others carry the number
    // of an ancestor or 0.
    auto visit = [&](const SceneObject& o, Key layer, int sequence) {
        if (&o == &canvas.Object())
            found.emplace_back(0, &o);
        else if (layer.sequence == sequence)
            found.emplace_back(layer.order, &o);
    };
    WalkCanvas(canvas, visit);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(found.size());
    for (const auto& [order, object] : found) out.push_back(object);
}

const SceneObject* UiStack::TopModal(const Canvas& canvas) { return FindTopModal(canvas); }

const SceneObject* UiStack::TopModal(const Scene& scene) {
    const SceneObject* top = nullptr;
    // The last canvas with a modal wins, in step with UiButton::ButtonAt, where a later canvas is
    // drawn over an earlier one.
    for (const Canvas* canvas : scene.FindComponents<Canvas>())
        if (const SceneObject* m = TopModal(*canvas)) top = m;
    return top;
}

bool UiStack::BeneathModal(const SceneObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    // An object outside any canvas, or the canvas's own object, is never reported as covered.
    if (!canvas || &canvas->Object() == &object) return false;
    const SceneObject* top = nullptr;
    Key modal{}, own{};
    bool seen = false;
    auto visit = [&](const SceneObject& o, Key layer, int) {
        if (&o != &canvas->Object() && IsModalStart(o) && (!top || modal < layer)) {
            modal = layer;
            top = &o;
        }
        if (&o == &object) {
            own = layer;
            seen = true;
        }
    };
    WalkCanvas(*canvas, visit);
    // Objects in the modal's layer share its key and so are not beneath it, but a nested layer of
    // order 3 inside a modal of order 10 is. An object the walk did not reach, being inactive,
    // gives false.
    return top && seen && own < modal;
}

// Keeps the topmost catching element and the topmost modal in the same walk. An element in layer
// {5,2} beats one in {0,0} even if the latter has the higher sequence.
UiButton* UiStack::ButtonAt(const Canvas& canvas, const Vec2& p) {
    const SceneObject* top = nullptr;
    Key topLayer{};
    int topSequence = -1;
    const SceneObject* modalObject = nullptr;
    Key modal{};
    auto visit = [&](const SceneObject& o, Key layer, int sequence) {
        if (&o == &canvas.Object()) return;
        if (IsModalStart(o) && (!modalObject || modal < layer)) {
            modal = layer;
            modalObject = &o;
        }
        if (!CatchesPress(o, p)) return;
        // Drawn later: a higher layer, or later in the same layer's tree.
        if (!top || topLayer < layer || (topLayer == layer && topSequence < sequence)) {
            top = &o;
            topLayer = layer;
            topSequence = sequence;
        }
    };
    WalkCanvas(canvas, visit);
    if (!top || (modalObject && topLayer < modal)) return nullptr;
    // The search upwards lets an image or icon inside a button press that button.
    return top->GetComponentInParent<UiButton>();
}

void UiStack::PressableButtons(const Scene& scene, std::vector<UiButton*>& out) {
    out.clear();
    struct Entry {
        Key layer;
        int sequence;
        UiButton* button;
    };
    std::vector<Entry> found;
    for (const Canvas* canvas : scene.FindComponents<Canvas>()) {
        // Keys are numbered afresh for each canvas and cannot be compared between canvases, so the
        // list and the modal start over here.
        found.clear();
        const SceneObject* modalObject = nullptr;
        Key modal{};
        auto visit = [&](const SceneObject& o, Key layer, int sequence) {
            if (&o != &canvas->Object() && IsModalStart(o) && (!modalObject || modal < layer)) {
                modal = layer;
                modalObject = &o;
            }
            UiButton* b = o.GetComponent<UiButton>();
            // Without a UiRect a button has no area to press, so it is not listed either.
            if (b && b->interactable && b->Enabled() && o.GetComponent<UiRect>()) found.push_back({layer, sequence, b});
        };
        WalkCanvas(*canvas, visit);
        std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
            return a.layer == b.layer ? a.sequence < b.sequence : a.layer < b.layer;
        });
        for (const Entry& e : found)
            if (!modalObject || !(e.layer < modal)) out.push_back(e.button);
    }
}

}   // namespace br
