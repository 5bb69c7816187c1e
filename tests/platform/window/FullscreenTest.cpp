#include <SDL.h>

#include "tests/support/WindowTest.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace br::test {
namespace {

using FullscreenTest = WindowTest;

// The share of a top-down RGBA read-back near pure red.
double RedShare(const std::vector<std::uint8_t>& px) {
    std::size_t red = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] > 200 && px[i + 1] < 60 && px[i + 2] < 60) ++red;
    return px.empty() ? 0.0 : static_cast<double>(red) / static_cast<double>(px.size() / 4);
}

// Full screen and back, also on an X server with no window manager (the suite's own Xvfb):
// the game's whole portrait view is drawn on the screen, not cut to the window's old corner,
// and the window comes back to its size.
TEST_F(FullscreenTest, TheWholeGameViewIsDrawnFullScreenAndTheWindowComesBack) {
    Scene scene;
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& red = scene.CreateObject("Red", &root);
    red.AddComponent<UiRect>().Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    red.AddComponent<UiImage>().color = Color(1.0f, 0.0f, 0.0f);
    int w0 = 0, h0 = 0;
    const auto windowed = Draw(scene, w0, h0);
    ASSERT_GT(RedShare(windowed), 0.9);

    // A few frames shown, as the game's loop would, so the drawable follows the window.
    auto settle = [&] {
        for (int i = 0; i < 5; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            Win().DrawFrame(scene);
            Win().GetWindow().Swap();
            SDL_Delay(20);
        }
    };
    Win().GetWindow().SetFullscreen(true);
    settle();
    int w = 0, h = 0;
    const auto full = Draw(scene, w, h);
    Win().GetWindow().SetFullscreen(false);
    settle();
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    ASSERT_GT(w, w0);
    // The portrait view fills the screen's height; 9 : 16 of it is red.
    const double expected = (static_cast<double>(h) * 9.0 / 16.0) / static_cast<double>(w);
    EXPECT_GT(RedShare(full), expected * 0.95) << "the full-screen view is cut off";
    int w1 = 0, h1 = 0;
    const auto back = Draw(scene, w1, h1);
    EXPECT_EQ(w1, w0);
    EXPECT_EQ(h1, h0);
    EXPECT_GT(RedShare(back), 0.9);
}

}   // namespace
}   // namespace br::test
