#include <gtest/gtest.h>

#include "platform/input/Joystick.h"
#include "platform/scene/Scene.h"

namespace br {
namespace {

class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() : object(scene.CreateObject("Joystick")), stick(object.AddComponent<Joystick>()) {
        stick.backgroundRadius = 100.0f;   // 100 px of travel reads as full input
        held += stick.onPointerUp.Subscribe([this] { ++releases; });
        scene.FinishAssembly();
    }
    void ExpectInput(Vec2 want) const {
        EXPECT_NEAR(stick.Horizontal(), want.x, 1e-4f);
        EXPECT_NEAR(stick.Vertical(), want.y, 1e-4f);
    }

    Scene scene;
    SceneObject& object;
    Joystick& stick;
    int releases = 0;
    Subscriptions held;
};

TEST_F(JoystickTest, DragIsScaledLimitedAndCutByTheDeadZone) {
    struct Case {
        const char* what;
        float deadZone;
        JoystickAxes axes;
        float canvasScale;
        Vec2 drag;   // pixels from where the finger landed
        Vec2 want;
    };
    const Case cases[] = {
        {"inside the dead zone", 0.2f, JoystickAxes::Both, 1.0f, {10, 15}, {0, 0}},
        {"just past it", 0.2f, JoystickAxes::Both, 1.0f, {0, -25}, {0, -0.25f}},
        {"part way", 0.2f, JoystickAxes::Both, 1.0f, {60, 80}, {0.6f, 0.8f}},
        {"beyond the rim", 0.0f, JoystickAxes::Both, 1.0f, {300, 400}, {0.6f, 0.8f}},
        {"horizontal only", 0.0f, JoystickAxes::Horizontal, 1.0f, {50, 80}, {0.5f, 0}},
        {"vertical axis cut to the dead zone", 0.3f, JoystickAxes::Vertical, 1.0f, {90, 20}, {0, 0}},
        {"a scaled-up canvas needs a longer drag", 0.0f, JoystickAxes::Both, 2.0f, {100, 0}, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stick.deadZone = c.deadZone;
        stick.axes = c.axes;
        stick.canvasScale = c.canvasScale;
        stick.PointerDown({500, 300});
        stick.Drag(Vec2(500, 300) + c.drag);
        ExpectInput(c.want);
        stick.PointerUp();
        ExpectInput({0, 0});
    }
}

TEST_F(JoystickTest, TheStickFloatsToWhereTheFingerLands) {
    stick.PointerDown({200, 200});
    stick.Drag({250, 200});
    ExpectInput({0.5f, 0});
    EXPECT_EQ(stick.StickCenter(), Vec2(200, 200));
    stick.Drag({600, 200});
    EXPECT_EQ(stick.HandlePosition(), Vec2(300, 200));   // the handle stops at its range
    stick.PointerUp();
    stick.PointerDown({800, 900});
    stick.Drag({800, 850});
    ExpectInput({0, -0.5f});
}

TEST_F(JoystickTest, ScriptedInputFollowsTheSameRulesAndWinsOverTheFinger) {
    stick.deadZone = 0.1f;
    stick.PointerDown({0, 0});
    stick.Drag({-100, 0});
    stick.SetScriptedInput({0.6f, 0.8f});
    ExpectInput({0.6f, 0.8f});
    stick.SetScriptedInput({0.05f, 0.08f});   // a bot cannot nudge inside the dead zone
    ExpectInput({0, 0});
    stick.SetScriptedInput({3, 4});
    ExpectInput({0.6f, 0.8f});
    stick.ReleaseScripted();
    ExpectInput({-1, 0});   // the finger still holds it
    EXPECT_EQ(releases, 1);
    stick.ReleaseScripted();   // nothing scripted: no release
    EXPECT_EQ(releases, 1);
}

TEST_F(JoystickTest, ReleasingLetsGoOfEverythingAndTellsListeners) {
    // The level reset calls the release handler while a finger is down and a script runs.
    stick.PointerDown({0, 0});
    stick.Drag({0, 90});
    stick.SetScriptedInput({1, 0});
    stick.PointerUp();
    ExpectInput({0, 0});
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_FALSE(stick.IsScripted());
    EXPECT_EQ(releases, 1);
    stick.Drag({0, 50});   // a drag without a press does not steer
    ExpectInput({0, 0});
}

TEST_F(JoystickTest, HidingTheStickLetsGoOfTheFinger) {
    stick.PointerDown({0, 0});
    stick.Drag({50, 0});
    object.SetActive(false);
    ExpectInput({0, 0});
    EXPECT_EQ(releases, 1);
    stick.PointerDown({0, 0});   // a hidden stick takes no press
    stick.Drag({50, 0});
    ExpectInput({0, 0});
    object.SetActive(true);
    EXPECT_EQ(releases, 1);   // nothing was held the second time
}

}   // namespace
}   // namespace br
