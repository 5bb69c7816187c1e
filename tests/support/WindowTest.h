#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Screenshot.h"

namespace br::test {

// One window for the tests that draw: a suite shares it, and its tests skip where there is no
// display (tests/cli/window_gl.sh runs them under Xvfb).
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.vsync = false;
        options.resizable = false;
        std::string error;
        Shared() = GameWindow::Open(options, error);
        if (!Shared()) ErrorText() = error;
    }
    static void TearDownTestSuite() { Shared().reset(); }
    void SetUp() override {
        if (!Shared()) GTEST_SKIP() << "no window: " << (ErrorText().empty() ? "no display" : ErrorText());
    }

    static bool HasWindow() { return Shared() != nullptr; }
    static GameWindow& Win() { return *Shared(); }
    // Draws the scene and reads the whole window back, top-down RGBA.
    static std::vector<std::uint8_t> Draw(Scene& scene, int& width, int& height) {
        Win().DrawFrame(scene);
        Win().GetWindow().DrawableSize(width, height);
        return Screenshot::ReadFramebuffer(width, height);
    }

private:
    static std::unique_ptr<GameWindow>& Shared() {
        static std::unique_ptr<GameWindow> w;
        return w;
    }
    static std::string& ErrorText() {
        static std::string e;
        return e;
    }
};

}   // namespace br::test
