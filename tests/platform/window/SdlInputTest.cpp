#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Joystick.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"

namespace br {
namespace {

// A 540 x 960 window showing the whole canvas (half the reference size): a Play button in the
// middle, a small Shop button near the top, and the joystick.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& root = scene.CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->SetScreenSize(Vec2(540.0f, 960.0f));
        play = &Button(root, "Play", Vec2(0.0f, -300.0f), Vec2(600.0f, 200.0f));
        shop = &Button(root, "Shop", Vec2(300.0f, 700.0f), Vec2(150.0f, 150.0f));
        held += play->onClick.Subscribe([this] { ++playClicks; });
        held += shop->onClick.Subscribe([this] { ++shopClicks; });
        SceneObject& stickObject = scene.CreateObject("Joystick", &root);
        stickObject.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        stick = &stickObject.AddComponent<Joystick>();
        stick->canvasScale = 0.5f;
        stick->backgroundRadius = 100.0f;   // 50 pixels of travel
        stickObject.SetSiblingIndex(0);     // under the buttons
        frame.viewport = {0, 0, 540, 960};
        frame.drawableWidth = 540;
        frame.drawableHeight = 960;
    }
    UiButton& Button(SceneObject& parent, const char* name, Vec2 at, Vec2 size) {
        SceneObject& o = scene.CreateObject(name, &parent);
        o.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), at, size);
        o.AddComponent<UiImage>();
        return o.AddComponent<UiButton>();
    }
    // Window points: top-left origin, y down.
    void Mouse(Uint32 type, int x, int y, bool taken = false) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        input.Handle(e, scene, frame, taken, false);
    }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        input.Handle(e, scene, frame, false, false);
    }
    void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        input.Handle(e, scene, frame, false, false);
    }

    Scene scene;
    Canvas* canvas = nullptr;
    UiButton* play = nullptr;
    UiButton* shop = nullptr;
    Joystick* stick = nullptr;
    SdlInput input;
    InputFrame frame;
    int playClicks = 0, shopClicks = 0;
    Subscriptions held;
};

// The Play button's centre: canvas (540, 660) -> pixels (270, 330) from the bottom -> window y 630.
TEST_F(SdlInputTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 630);
    EXPECT_EQ(playClicks, 0);   // not on the press
    Mouse(SDL_MOUSEBUTTONUP, 275, 625);
    EXPECT_EQ(playClicks, 1);

    Mouse(SDL_MOUSEBUTTONDOWN, 270, 630);
    Mouse(SDL_MOUSEMOTION, 270, 100);
    Mouse(SDL_MOUSEBUTTONUP, 270, 100);   // slid off: no click
    EXPECT_EQ(playClicks, 1);
    EXPECT_FALSE(stick->IsHeld());   // a press on a button never grabs the stick

    Mouse(SDL_MOUSEBUTTONDOWN, 270, 630, true);   // the inspector had the pointer
    Mouse(SDL_MOUSEBUTTONUP, 270, 630);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(SdlInputTest, APressOffTheButtonsHoldsTheStickWhereItWentDown) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    ASSERT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->StickCenter(), Vec2(100.0f, 760.0f));
    Mouse(SDL_MOUSEMOTION, 125, 200);   // 25 px right: half the travel
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-5f);
    Mouse(SDL_MOUSEMOTION, 100, 300);   // 100 px down: clamped to full
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-5f);
    int released = 0;
    Subscription releases = stick->onPointerUp.Subscribe([&released] { ++released; });
    Mouse(SDL_MOUSEBUTTONUP, 100, 300);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));
    EXPECT_EQ(playClicks + shopClicks, 0);
}

TEST_F(SdlInputTest, KeysAndTheGamepadStickSteerAndLetGoOfOnlyWhatTheySet) {
    Key(SDLK_w, true);
    Key(SDLK_RIGHT, true);
    input.Update(scene);
    EXPECT_TRUE(stick->IsScripted());
    EXPECT_NEAR(stick->Horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.70710678f, 1e-5f);
    Key(SDLK_w, false);
    Key(SDLK_RIGHT, false);
    input.Update(scene);
    EXPECT_FALSE(stick->IsScripted());

    Axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);   // inside the dead zone
    input.Update(scene);
    EXPECT_FALSE(stick->IsScripted());
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);   // pushed up
    input.Update(scene);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 0.01f);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    input.Update(scene);
    EXPECT_FALSE(stick->IsScripted());

    // A bot's scripted input is not ours to release.
    stick->SetScriptedInput(Vec2(0.0f, 1.0f));
    input.Update(scene);
    EXPECT_TRUE(stick->IsScripted());
}

TEST_F(SdlInputTest, EnterPressesTheBiggestButtonUntilTabPicksAnother) {
    bool shown = true;
    EXPECT_EQ(input.FocusedButton(scene, &shown), play);
    EXPECT_FALSE(shown);
    Key(SDLK_RETURN, true);
    input.Update(scene);
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(input.PickedButton(), nullptr);   // nothing to ring until Tab picks
    Key(SDLK_TAB, true);                        // drawing order: Play first, then Shop
    EXPECT_EQ(input.FocusedButton(scene, &shown), play);
    EXPECT_TRUE(shown);
    EXPECT_EQ(input.PickedButton(), play);
    Key(SDLK_TAB, true);
    EXPECT_EQ(input.FocusedButton(scene), shop);
    Key(SDLK_KP_ENTER, true);
    input.Update(scene);
    EXPECT_EQ(shopClicks, 1);
    // A picked button that can no longer be pressed gives the choice back.
    shop->interactable = false;
    EXPECT_EQ(input.PickedButton(), nullptr);
    EXPECT_EQ(input.FocusedButton(scene), play);
}

// A button marked as its screen's default is what Enter presses, however big the others are.
TEST_F(SdlInputTest, EnterPressesTheDefaultButtonBeforeTheBiggest) {
    shop->defaultFocus = true;
    EXPECT_EQ(input.FocusedButton(scene), shop);
    Key(SDLK_SPACE, true);
    input.Update(scene);
    EXPECT_EQ(shopClicks, 1);
    EXPECT_EQ(playClicks, 0);
    shop->Object().SetActive(false);   // gone: the biggest again
    EXPECT_EQ(input.FocusedButton(scene), play);
}

// A modal message up over the screen: a click on Play beneath, Enter, Tab and a drag off the
// buttons all reach nothing beneath it; its own button takes Enter; closed, all comes back.
TEST_F(SdlInputTest, AModalMessageTakesPointerKeysAndTheJoystick) {
    SceneObject& message = scene.CreateObject("Message", &canvas->Object());
    message.AddComponent<UiRect>().Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 400.0f), Vec2(800.0f, 400.0f));
    message.AddComponent<UiImage>();
    UiLayer& layer = message.AddComponent<UiLayer>();
    layer.order = 400;
    layer.modal = true;
    message.SetSiblingIndex(0);   // made first, drawn over all the same
    UiButton& ok = Button(message, "Ok", Vec2(0.0f, -100.0f), Vec2(300.0f, 100.0f));
    int okClicks = 0;
    Subscription okCounted = ok.onClick.Subscribe([&] { ++okClicks; });

    Mouse(SDL_MOUSEBUTTONDOWN, 270, 630);   // Play
    Mouse(SDL_MOUSEBUTTONUP, 270, 630);
    Mouse(SDL_MOUSEBUTTONDOWN, 60, 900);   // off every button: no joystick under a modal
    EXPECT_FALSE(stick->IsHeld());
    Mouse(SDL_MOUSEBUTTONUP, 60, 900);
    Key(SDLK_d, true);
    input.Update(scene);
    EXPECT_FALSE(stick->IsScripted());
    Key(SDLK_d, false);
    Key(SDLK_TAB, true);
    EXPECT_EQ(input.FocusedButton(scene), &ok);
    Key(SDLK_TAB, true);   // the only button it can pick
    EXPECT_EQ(input.FocusedButton(scene), &ok);
    Key(SDLK_RETURN, true);
    input.Update(scene);
    EXPECT_EQ(playClicks + shopClicks, 0);
    EXPECT_EQ(okClicks, 1);

    message.SetActive(false);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 630);
    Mouse(SDL_MOUSEBUTTONUP, 270, 630);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(SdlInputTest, EscapeAndTheFunctionKeysBecomeRequestsTakenOnce) {
    Key(SDLK_F1, true);
    Key(SDLK_F2, true);
    Key(SDLK_ESCAPE, true);
    SdlInput::Requests r = input.TakeRequests();
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(r.toggleInspector);
    EXPECT_TRUE(r.toggleFrameOverlay);
    EXPECT_FALSE(r.toggleFullscreen);
    r = input.TakeRequests();
    EXPECT_FALSE(r.quit || r.toggleInspector || r.toggleFrameOverlay);
}

}   // namespace
}   // namespace br
