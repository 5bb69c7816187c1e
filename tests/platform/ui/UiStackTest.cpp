#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiStack.h"

namespace br {
namespace {

// Panels on the reference canvas, each a button-sized image with a button, made in the order
// a test gives: the stacking must come from their layers, not from that order.
class UiStackTest : public ::testing::Test {
protected:
    UiStackTest() : canvasObject(scene.CreateObject("Canvas")), canvas(canvasObject.AddComponent<Canvas>()) {}

    SceneObject& Panel(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
        SceneObject& o = scene.CreateObject(name, parent ? parent : &canvasObject);
        o.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), at, size);
        o.AddComponent<UiImage>();
        o.AddComponent<UiButton>().AddClickListener([this, name] { clicks.push_back(name); });
        return o;
    }
    static UiLayer& Layer(SceneObject& o, int order, bool modal = false) {
        UiLayer& l = o.AddComponent<UiLayer>();
        l.order = order;
        l.modal = modal;
        return l;
    }
    std::vector<std::string> Drawn() {
        std::vector<const SceneObject*> layers;
        UiStack::Layers(canvas, layers);
        std::vector<std::string> names;
        for (const SceneObject* o : layers) names.push_back(o->Name());
        return names;
    }
    std::vector<std::string> Pressable() {
        std::vector<UiButton*> buttons;
        UiStack::PressableButtons(scene, buttons);
        std::vector<std::string> names;
        for (const UiButton* b : buttons) names.push_back(b->Object().Name());
        return names;
    }
    static UiButton& ButtonOf(SceneObject& o) { return *o.GetComponent<UiButton>(); }

    Scene scene;
    SceneObject& canvasObject;
    Canvas& canvas;
    std::vector<std::string> clicks;
};

using Names = std::vector<std::string>;

// Whatever the creation order, the higher layer is drawn and pressed on top; equal layers
// keep tree order; a nested layer stands at its own order, above a later-made sibling tree.
TEST_F(UiStackTest, LayersNotCreationOrderDecideWhatIsOnTop) {
    SceneObject& message = Panel("message", nullptr, {0, 0}, {600, 600});
    Layer(message, 30);
    SceneObject& overlay = Panel("overlay", nullptr, {100, 0}, {600, 600});
    Layer(overlay, 20);
    SceneObject& hud = Panel("hud", nullptr, {200, 0}, {600, 600});   // no layer: order 0
    SceneObject& screen = Panel("screen", nullptr, {-100, 0}, {600, 600});
    Layer(screen, 10);
    SceneObject& badge = Panel("badge", &hud, {0, 0}, {100, 100});
    Layer(badge, 25);   // a nested layer: above the overlay, below the message

    EXPECT_EQ(Drawn(), (Names{"Canvas", "screen", "overlay", "badge", "message"}));
    // The centre of the canvas lies under all four panels and the badge's left half.
    EXPECT_EQ(UiButton::ButtonAt(scene, {540, 960}), &ButtonOf(message));
    message.SetActive(false);
    EXPECT_EQ(UiButton::ButtonAt(scene, {740, 960}), &ButtonOf(badge));
    EXPECT_EQ(UiButton::ButtonAt(scene, {540, 960}), &ButtonOf(overlay));
    overlay.SetActive(false);
    EXPECT_EQ(UiButton::ButtonAt(scene, {540, 960}), &ButtonOf(screen));   // the HUD lies lowest
    EXPECT_EQ(Pressable(), (Names{"hud", "screen", "badge"}));

    // A disabled layer puts its tree back at the order of what is above it.
    screen.GetComponent<UiLayer>()->SetEnabled(false);
    EXPECT_EQ(UiButton::ButtonAt(scene, {540, 960}), &ButtonOf(screen));   // later in tree order than the HUD
    EXPECT_EQ(Drawn(), (Names{"Canvas", "badge"}));
}

// A modal layer takes every press and the keys' buttons beneath it, also outside its own
// rectangle; what stands above it, and its own buttons, stay live. Only the topmost modal
// counts, and hiding it gives the input back.
TEST_F(UiStackTest, AModalTakesAllInputBeneathIt) {
    SceneObject& play = Panel("play", nullptr, {0, -600}, {400, 150});
    SceneObject& shopButton = Panel("shopButton", nullptr, {-300, 700}, {150, 150});
    Layer(play, 10);
    SceneObject& chests = Panel("chests", nullptr, {0, 200}, {600, 400});
    Layer(chests, 20, true);
    SceneObject& chest = Panel("chest", &chests, {0, 0}, {200, 200});
    SceneObject& coin = Panel("coin", nullptr, {0, -600}, {50, 50});   // a flying picture above, not modal
    Layer(coin, 30);
    SceneObject& message = Panel("message", nullptr, {0, 0}, {300, 200});
    Layer(message, 40, true);
    message.SetActive(false);
    ASSERT_EQ(UiStack::TopModal(canvas), &chests);

    struct Case {
        const char* what;
        SceneObject* object;
        Vec2 point;
        bool pressable;
    };
    const Case underChests[] = {
        {"play, beneath, outside the modal's rectangle", &play, {540, 360}, false},
        {"a button with no layer, beneath", &shopButton, {240, 1660}, false},
        {"the modal's own button", &chest, {540, 1160}, true},
        {"a layer above the modal", &coin, {540, 360}, true},
    };
    for (const Case& c : underChests) {
        SCOPED_TRACE(c.what);
        UiButton& b = ButtonOf(*c.object);
        EXPECT_EQ(b.CanBeClicked(), c.pressable);
        EXPECT_EQ(UiStack::BeneathModal(*c.object), !c.pressable);
        EXPECT_EQ(UiButton::ButtonAt(scene, c.point) == &b, c.pressable);
        EXPECT_EQ(b.Click(), c.pressable);
    }
    EXPECT_EQ(clicks, (Names{"chest", "coin"}));
    // A press beside everything beneath the modal reaches nothing at all.
    EXPECT_EQ(UiButton::ButtonAt(scene, {100, 100}), nullptr);
    EXPECT_EQ(Pressable(), (Names{"chests", "chest", "coin"}));

    // A second modal above: only it counts; the first one's buttons wait too.
    message.SetActive(true);
    EXPECT_EQ(UiStack::TopModal(canvas), &message);
    EXPECT_FALSE(ButtonOf(chest).CanBeClicked());
    EXPECT_EQ(Pressable(), (Names{"message"}));
    message.SetActive(false);
    chests.SetActive(false);
    EXPECT_EQ(UiStack::TopModal(scene), nullptr);
    EXPECT_TRUE(ButtonOf(play).Click());
    EXPECT_EQ(Pressable(), (Names{"shopButton", "play", "coin"}));
}

}   // namespace
}   // namespace br
