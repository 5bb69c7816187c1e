/*
 * Checks the interface's geometry and input on a canvas of 1080 by 1920 units, with y growing
 * upwards. Rectangles are worked out from anchors, pivot, position and size, and must follow when
 * a parent, the object or the screen changes. Button tests press at canvas points and look at
 * which listeners ran; layout tests let a list place its rows and read their rectangles back. The
 * fixtures build on one another, so all of them share one scene and one canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// An interface on the reference canvas (1080 x 1920).
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : canvasObject(scene.CreateObject("Canvas")), canvas(canvasObject.AddComponent<Canvas>()) {}

    // A null parent means the canvas itself. sizeDelta is added to the span between the anchors,
    // so it is the plain size only where the two anchors meet.
    UiRect& Element(const std::string& name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                    Vec2 sizeDelta) {
        auto& o = scene.CreateObject(name, parent ? parent : &canvasObject);
        auto& r = o.AddComponent<UiRect>();
        r.Set(anchorMin, anchorMax, pivot, pos, sizeDelta);
        return r;
    }
    // Anchored and pivoted at the centre: pos is the offset from the parent's centre, and size is
    // the real size.
    UiRect& Box(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        return Element(name, parent, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), pos, size);
    }

    // The order of these three matters: members are initialised as declared, and the canvas object
    // is made in the scene before the canvas is added to it.
    Scene scene;
    SceneObject& canvasObject;
    Canvas& canvas;
};

TEST_F(UiFixture, RectsFollowAnchorsPivotAndSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Vec2 min, max;
    };
    // The anchors pick a point or span of the parent, and the pivot is the element's own point
    // placed at pos from there. For the top-right corner, the anchor is (1080, 1920) and the
    // offset (-20, -30) puts the element's top right at (1060, 1890); its size of 100 by 50 puts
    // the other corner at (960, 1840). Stretched, a sizeDelta of -40 leaves 1040 by 1880, a margin
    // of 20 all round.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {960, 1840}, {1060, 1890}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1060, 1900}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 120}, {0, 10}, {1080, 130}},
        {"pivot off-centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 100}, {550, 980}, {650, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiRect& r = Element(c.what, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.sizeDelta);
        ExpectRect(r.CanvasRect(), c.min, c.max);
        EXPECT_NEAR(r.AnchoredPosition().x, c.pos.x, 1e-3f);
        EXPECT_NEAR(r.AnchoredPosition().y, c.pos.y, 1e-3f);
    }
}

TEST_F(UiFixture, ResizingAPanelKeepsItsChildrenOnTheirAnchors) {
    UiRect& panel = Box("panel", nullptr, {0, 0}, {400, 400});
    // The panel spans 340 to 740 by 760 to 1160, so its top left is (340, 1160). Ten units in from
    // there the corner's box starts at x 350 and ends at y 1150.
    UiRect& corner = Element("corner", &panel.Object(), {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50});
    UiRect& fill = Element("fill", &panel.Object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ExpectRect(corner.CanvasRect(), {350, 1100}, {400, 1150});

    // Grown about its centre, the panel now has its top left at (240, 1260). The corner moves with
    // it at its old size, while the stretched child grows to 580.
    panel.SetSizeDelta({600, 600});
    ExpectRect(panel.CanvasRect(), {240, 660}, {840, 1260});
    ExpectRect(corner.CanvasRect(), {250, 1200}, {300, 1250});
    ExpectRect(fill.CanvasRect(), {250, 670}, {830, 1250});

    panel.SetPivot({0, 0});   // the panel keeps its anchored position, so its rectangle moves
    // The panel's lower left now sits where its centre was, at (540, 960).
    ExpectRect(panel.CanvasRect(), {540, 960}, {1140, 1560});
    ExpectRect(corner.CanvasRect(), {550, 1500}, {600, 1550});
}

TEST_F(UiFixture, MovingTheObjectMovesTheRect) {
    // Flying coins and layouts move objects directly; the rect must agree.
    UiRect& coin = Box("coin", nullptr, {0, 0}, {60, 60});
    // The position is that of the pivot, here the centre, so 30 units lie on either side. The
    // anchored position is then counted from the canvas centre: 100 - 540 = -440.
    coin.Object().SetPosition({100, 200, 0});
    ExpectRect(coin.CanvasRect(), {70, 170}, {130, 230});
    EXPECT_NEAR(coin.AnchoredPosition().x, 100 - 540, 1e-3f);
    EXPECT_NEAR(coin.AnchoredPosition().y, 200 - 960, 1e-3f);
}

TEST_F(UiFixture, CanvasScalesToTheScreenAndKeepsElementsOnTheirAnchors) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 size;
    };
    // The canvas size is the screen divided by the scale. At 1080 x 2400, matching the width gives
    // 1080 / 1080 = 1, and matching the height gives 2400 / 1920 = 1.25, so the width becomes 1080
    // / 1.25 = 864. For the landscape window the ratios 16/9 and 9/16 blend half and half on a log
    // scale to 1.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {{1080, 2400}, 0.0f, 1.0f, {1080, 2400}},   // a taller phone, width matched
        {{1080, 2400}, 1.0f, 1.25f, {864, 1920}},
        {{1920, 1080}, 0.5f, 1.0f, {1920, 1080}},   // landscape window: log-blend of 16:9 and 9:16
    };
    // Made once, before the loop, so that every case also checks that an existing element follows
    // the new canvas size.
    UiRect& top = Element("top bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.SetScreenSize(c.screen);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas.Size().y, c.size.y, 0.01f);
        // Hung 10 below the top edge and 100 high, so it spans from 110 to 10 below the top at
        // full canvas width.
        ExpectRect(top.CanvasRect(), {0, c.size.y - 110}, {c.size.x, c.size.y - 10});
        const Vec2 corner = canvas.CanvasToScreen(canvas.Size());
        EXPECT_NEAR(corner.x, c.screen.x, 0.01f);
        EXPECT_NEAR(canvas.ScreenToCanvas(c.screen * 0.5f).y, c.size.y * 0.5f, 0.01f);
    }
}

class ButtonTest : public UiFixture {
protected:
    UiButton& MakeButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        UiRect& r = Box(name, parent, pos, size);
        auto& b = r.Object().AddComponent<UiButton>();
        // The listener copies the name, since the parameter is gone by the time of a click.
        held += b.onClick.Subscribe([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
    // Declared after clicks and so destroyed before it, as the listeners write there.
    Subscriptions held;
};

TEST_F(ButtonTest, ClickRunsListenersInOrderOnlyWhenPressable) {
    UiRect& panel = Box("panel", nullptr, {0, 0}, {800, 800});
    UiButton& play = MakeButton("play", &panel.Object(), {0, 0}, {200, 100});
    held += play.onClick.Subscribe([this] { clicks.push_back("second"); });

    EXPECT_TRUE(play.Click());
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "second"}));

    struct Case {
        const char* what;
        void (*block)(UiButton&, SceneObject& panel);
        void (*unblock)(UiButton&, SceneObject& panel);
    };
    // Each case blocks the button in one way and undoes it, because the same button serves the
    // next case. The lambdas capture nothing, as they must to become plain function pointers, so
    // button and panel are passed in.
    const Case cases[] = {
        {"object hidden", [](UiButton& b, SceneObject&) { b.Object().SetActive(false); },
         [](UiButton& b, SceneObject&) { b.Object().SetActive(true); }},
        {"parent panel hidden", [](UiButton&, SceneObject& p) { p.SetActive(false); },
         [](UiButton&, SceneObject& p) { p.SetActive(true); }},
        {"component disabled", [](UiButton& b, SceneObject&) { b.SetEnabled(false); },
         [](UiButton& b, SceneObject&) { b.SetEnabled(true); }},
        {"not interactable", [](UiButton& b, SceneObject&) { b.interactable = false; },
         [](UiButton& b, SceneObject&) { b.interactable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        c.block(play, panel.Object());
        EXPECT_FALSE(play.Click());
        // The centre of the canvas, which is also the middle of the play button.
        EXPECT_FALSE(UiButton::ClickAt(scene, {540, 960}));
        EXPECT_TRUE(clicks.empty());
        c.unblock(play, panel.Object());
        EXPECT_TRUE(UiButton::ClickAt(scene, {540, 960}));
        // Two entries from one click: the button has two listeners.
        EXPECT_EQ(clicks.size(), 2u);
    }
}

TEST_F(ButtonTest, APressReachesTheTopmostElement) {
    UiButton& back = MakeButton("back", nullptr, {0, 0}, {400, 400});
    // It spans x 440 to 840 and the back button 340 to 740, so 400 lies on the back one alone and
    // 600 on both. The label covers 590 to 690 within the front one.
    UiButton& front = MakeButton("front", nullptr, {100, 0}, {400, 400});   // later sibling: drawn on top
    // A label inside the front button catches the press for its button.
    UiRect& label = Box("label", &front.Object(), {0, 0}, {100, 50});
    label.Object().AddComponent<UiImage>();

    EXPECT_EQ(UiButton::ButtonAt(scene, {400, 960}), &back);    // only the back one there
    EXPECT_EQ(UiButton::ButtonAt(scene, {600, 960}), &front);   // overlap: the front one
    EXPECT_EQ(UiButton::ButtonAt(scene, {640, 960}), &front);   // on the label
    EXPECT_EQ(UiButton::ButtonAt(scene, {1000, 960}), nullptr);

    // A message over everything blocks the buttons behind it while it is shown.
    UiRect& message = Box("message", nullptr, {0, 0}, {1080, 600});
    // An image with no button above it in the tree: it takes the press and nothing is clicked.
    message.Object().AddComponent<UiImage>();
    EXPECT_FALSE(UiButton::ClickAt(scene, {600, 960}));
    EXPECT_TRUE(clicks.empty());
    message.Object().SetActive(false);
    EXPECT_TRUE(UiButton::ClickAt(scene, {600, 960}));
    message.Object().SetActive(true);
    message.Object().GetComponent<UiImage>()->raycastTarget = false;   // decoration only
    EXPECT_TRUE(UiButton::ClickAt(scene, {600, 960}));
    // One click with the message hidden and one with it no longer catching presses; the blocked
    // one left no entry.
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "front"}));
}

class LayoutTest : public UiFixture {
protected:
    LayoutTest() : list(Box("list", nullptr, {0, 0}, {400, 460})), layout(list.Object().AddComponent<UiLayout>()) {
        layout.spacing = 10;
        layout.padding = {5, 5, 20, 0};
        // All the rows start on the same spot in the list's middle, so any spread seen later comes
        // from the layout.
        for (int i = 0; i < 4; ++i) rows.push_back(&Box("row" + std::to_string(i), &list.Object(), {0, 0}, {300, 100}));
    }
    float Top(int i) const { return rows[i]->CanvasRect().max.y; }

    UiRect& list;
    UiLayout& layout;
    std::vector<UiRect*> rows;
};

TEST_F(LayoutTest, VerticalPlacesChildrenTopDownBySiblingOrder) {
    // list spans y 730..1190; content starts 20 below the top.
    layout.Rebuild();
    // The top row ends at 1190 - 20 = 1170, and each next one is 100 + 10 lower: 1060, 950, 840.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Top(i), 1170 - 110 * i, 1e-3f) << i;
    EXPECT_NEAR(rows[0]->CanvasRect().min.x, 345, 1e-3f);   // start alignment: left padding

    // The order becomes 3, 0, 1, 2; with row 1 hidden, rows 3, 0 and 2 take the first three
    // places.
    rows[3]->Object().SetSiblingIndex(0);   // the leaderboard promotes a racer
    rows[1]->Object().SetActive(false);     // hidden rows leave no gap
    layout.Rebuild();
    EXPECT_NEAR(Top(3), 1170, 1e-3f);
    EXPECT_NEAR(Top(0), 1060, 1e-3f);
    EXPECT_NEAR(Top(2), 950, 1e-3f);
}

TEST_F(LayoutTest, RunsEachFrameAndPlacesHorizontallyWithAlignment) {
    layout.direction = LayoutDirection::Horizontal;
    layout.childAlignment = LayoutAlign::Center;
    // A width of 80 and a gap of 10 make steps of 90. The height of 50 centred on 950, midway
    // between 730 and 1170, gives 925 to 975.
    for (UiRect* r : rows) r->SetSizeDelta({80, 50});
    rows[2]->SetPivot({0, 0});   // the pivot must not shift the slot
    scene.FinishAssembly();
    // No Rebuild here: the scene's tick has to run the layout.
    scene.Tick(1.0f / 60);
    // list spans x 340..740; content from 345; vertically centred between 730 and 1170.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectRect(rows[i]->CanvasRect(), {345.0f + 90 * i, 925}, {425.0f + 90 * i, 975});
    }
    rows[0]->Object().SetSiblingIndex(3);
    scene.Tick(1.0f / 60);
    // Moved to the end, row 0 takes the fourth place, three steps of 90 along, and row 1 moves up
    // to the first.
    EXPECT_NEAR(rows[0]->CanvasRect().min.x, 345 + 270, 1e-3f);
    EXPECT_NEAR(rows[1]->CanvasRect().min.x, 345, 1e-3f);
}

}   // namespace
}   // namespace br
