#include <gtest/gtest.h>

#include <SDL.h>

#include "game/economy/CoinManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/SkinShopBuilder.h"
#include "game/services/AdManager.h"
#include "platform/input/Joystick.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/scene/Scene.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/RecordingServices.h"

namespace br {
namespace {

// The real game scene in a 540 x 960 window's input (no drawing: the keys and the pointer
// as SDL reports them), with the desktop's simulated ad network, ads ready at once.
class GameInputTest : public ::testing::Test {
protected:
    GameInputTest() : network(Settings()) { Services::SetAds(&network); }
    ~GameInputTest() override { Services::SetAds(nullptr); }
    static SimulatedAdSettings Settings() {
        SimulatedAdSettings s;
        s.loadDelaySeconds = 0.0f;
        s.interstitialSeconds = 3.0f;
        s.interstitialCloseAfterSeconds = 1.0f;
        return s;
    }
    void Start() {
        game.Start();
        game.session->GetScene().FindComponent<Canvas>()->SetScreenSize(Vec2(540.0f, 960.0f));
        game.Step(3);
        frame.viewport = {0, 0, 540, 960};
        frame.drawableWidth = 540;
        frame.drawableHeight = 960;
    }
    Scene& GetScene() { return game.session->GetScene(); }
    void Key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        input.Handle(e, GetScene(), frame, false, false);
        e.type = SDL_KEYUP;
        input.Handle(e, GetScene(), frame, false, false);
        input.Update(GetScene());
    }
    // A click at the centre of an element, in window points.
    void ClickOn(const SceneObject& o) {
        const Canvas& canvas = *GetScene().FindComponent<Canvas>();
        const Vec2 p = canvas.CanvasToScreen(o.GetComponent<UiRect>()->CanvasRect().Center());
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(960.0f - p.y);
        input.Handle(e, GetScene(), frame, false, false);
        e.type = SDL_MOUSEBUTTONUP;
        input.Handle(e, GetScene(), frame, false, false);
    }

    SimulatedAdNetwork network;
    test::RecordingServices services;   // the other services; ads are the network above
    test::GameSceneFixture game;
    SdlInput input;
    InputFrame frame;
};

// Enter and Space on a fresh home start the race; neither buys an upgrade.
TEST_F(GameInputTest, EnterOnAFreshHomeStartsTheRace) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE}) {
        SCOPED_TRACE(key == SDLK_RETURN ? "Enter" : "Space");
        game.session.reset();
        Start();
        const GameSceneRefs& refs = game.Refs();
        const int coins = refs.economy.coinManager->numberOfCoins();
        EXPECT_EQ(input.FocusedButton(GetScene()), refs.flow.playButton);
        Key(key);
        game.Step();
        EXPECT_EQ(refs.flow.panelManager->currentPanel(), refs.flow.gamePanel);
        EXPECT_EQ(refs.economy.coinManager->numberOfCoins(), coins);
        input.Forget();
    }
}

// A button picked with Tab on the home screen gets no ring once the shop opens over it, and
// Tab then cycles the shop's buttons only.
TEST_F(GameInputTest, TheFocusRingDoesNotShowThroughTheShop) {
    Start();
    const GameSceneRefs& refs = game.Refs();
    Key(SDLK_TAB);
    ASSERT_NE(input.PickedButton(), nullptr);
    ClickOn(refs.shop.shopButton->Object());
    game.Step();
    ASSERT_TRUE(refs.shop.shopPanel->ActiveInHierarchy());
    EXPECT_EQ(input.PickedButton(), nullptr);
    for (int i = 0; i < 30; ++i) {
        Key(SDLK_TAB);
        UiButton* picked = input.PickedButton();
        ASSERT_NE(picked, nullptr);
        EXPECT_TRUE(picked->Object().IsChildOf(*refs.shop.shopPanel)) << picked->Object().Name();
    }
}

// An interstitial on screen takes every input: Play beneath cannot be clicked, Enter reaches
// only the ad's close button once the network offers it, and closing it gives the game back.
TEST_F(GameInputTest, AShownAdTakesAllInputUntilItCloses) {
    Start();
    const GameSceneRefs& refs = game.Refs();
    ASSERT_TRUE(network.IsReady(AdType::Interstitial));
    refs.services.adManager->ShowInterstitialAd();
    game.Step();
    ASSERT_TRUE(refs.services.adScreen->ActiveInHierarchy());
    EXPECT_FALSE(refs.services.adCloseButton->Object().ActiveInHierarchy());   // not before its second
    ClickOn(refs.flow.playButton->Object());
    Key(SDLK_RETURN);
    game.Step();
    EXPECT_EQ(refs.flow.panelManager->currentPanel(), refs.flow.homePanel);
    EXPECT_TRUE(network.IsShowing());

    game.Step(70);   // past a second of the ad
    ASSERT_TRUE(refs.services.adCloseButton->Object().ActiveInHierarchy());
    EXPECT_EQ(input.FocusedButton(GetScene()), refs.services.adCloseButton);
    ClickOn(refs.services.adCloseButton->Object());
    game.Step();
    EXPECT_FALSE(network.IsShowing());
    EXPECT_FALSE(refs.services.adScreen->ActiveInHierarchy());
    ClickOn(refs.flow.playButton->Object());
    game.Step();
    EXPECT_EQ(refs.flow.panelManager->currentPanel(), refs.flow.gamePanel);
}

}   // namespace
}   // namespace br
