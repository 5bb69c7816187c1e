/*
 * Walks one running game through its panels and checks at each stop which panel is current, which
 * widgets are active and that no two shown widgets overlap. CollectShown turns the canvas's object
 * tree into a flat list of rectangles, and Overlap compares them in pairs. The cases share one
 * game, so their order is part of the test: each starts from the state the one before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// The path serves the failure message; the rectangle is in canvas coordinates, so widgets from
// different parents can be compared.
struct Placed {
    std::string path;
    Rect rect;
};

// The widgets a player sees at once: every shown element under the canvas, looking through
// full-screen panels and covers to what they hold.
void CollectShown(const SceneObject& object, const Vec2& canvasSize, const std::string& path,
                  std::vector<Placed>& out) {
    // A hidden object hides what is under it, so the whole branch is skipped.
    if (!object.ActiveInHierarchy()) return;
    const std::string here = path.empty() ? object.Name() : path + "/" + object.Name();
    const UiRect* rect = object.GetComponent<UiRect>();
    const Rect r = rect ? rect->CanvasRect() : Rect{};
    // An object without a rectangle is looked through as well. The one unit of slack absorbs
    // rounding: on a canvas 1080 wide, 1079 is wide enough.
    const bool cover = !rect || (r.Size().x >= canvasSize.x - 1.0f && r.Size().y >= canvasSize.y - 1.0f);
    if (!cover) {
        // Stops at the first widget that is not a cover, so a label inside a button is not
        // reported as overlapping its own button.
        out.push_back({here, r});
        return;
    }
    for (const SceneObject* child : object.Children()) CollectShown(*child, canvasSize, here, out);
}

// The comparisons are strict, so neighbours that only share an edge, such as x from 0 to 100 and
// from 100 to 200, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The text must match in full; the object itself is looked at before its children.
bool ShowsText(const SceneObject& object, const std::string& text) {
    if (!object.ActiveInHierarchy()) return false;
    if (const UiText* t = object.GetComponent<UiText>(); t && t->text == text) return true;
    for (const SceneObject* child : object.Children())
        if (ShowsText(*child, text)) return true;
    return false;
}

// Each panel of a level as the player meets it: what it must show, what it must not, and
// nothing drawn over anything else.
TEST(InterfaceLayout, EachPanelShowsItsOwnWidgetsWithoutOverlaps) {
    test::GameSceneFixture game;
    game.Start();
    game.Step();
    const GameSceneRefs& refs = game.Refs();
    GameManager& gm = *GameManager::Instance();
    const SceneObject& social = refs.services.instagramButton->Object();
    const SceneObject& indicators = *refs.environment.levelIndicatorRow;

    struct Case {
        const char* name;
        std::function<void()> reach;
        SceneObject* panel;
        const char* title;   // nullptr: none asked for
        bool socialShown;
    };
    const Case cases[] = {
        {"home", [] {}, refs.flow.homePanel, nullptr, true},
        {"race", [&] { gm.PlayGame(); }, refs.flow.gamePanel, nullptr, false},
        {"game over", [&] { gm.GameOver(); }, refs.flow.gameOverPanel, "Game Over", false},
        {"home again", [&] { gm.LoadLevel(); }, refs.flow.homePanel, nullptr, true},
        {"level won",
         [&] {
             // Starts a new race from the home panel the case before ended on, then wins it.
             gm.PlayGame();
             gm.LevelWon();
             game.Step(2);
             gm.ShowLevelWonPanel();
             game.Step(130);   // the panel follows 2 s later
         },
         refs.flow.levelWonPanel, "Level Won!", false},
    };
    const SceneObject& canvas = refs.canvas->Object();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.reach();
        game.Step();
        // Stops the test on the wrong panel, since the checks below would then describe another
        // screen.
        ASSERT_EQ(refs.flow.panelManager->currentPanel(), c.panel);
        EXPECT_EQ(social.ActiveInHierarchy(), c.socialShown);
        EXPECT_EQ(indicators.ActiveInHierarchy(), c.panel == refs.flow.homePanel);
        if (c.title) {
            EXPECT_TRUE(ShowsText(*c.panel, c.title)) << "no title \"" << c.title << "\"";
        }

        std::vector<Placed> shown;
        // Starts from the canvas's children, as the canvas itself is no widget, and gathers them
        // all in one list so that widgets of different panels are compared too.
        for (const SceneObject* child : canvas.Children()) CollectShown(*child, refs.canvas->Size(), "", shown);
        // Starting j after i compares each pair once and no widget with itself.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect)) << shown[i].path << " overlaps " << shown[j].path;
    }
}

}   // namespace
}   // namespace br
