#pragma once
#include <memory>
#include <string>

#include "platform/render/gl/GlShader.h"

struct SDL_Window;

namespace br {

struct WindowOptions {
    std::string title = "Brickrise";
    int width = 540;   // a portrait phone's shape at half a 1080 x 1920 screen
    int height = 960;
    bool fullscreen = false;   // desktop-sized borderless
    bool vsync = true;
    bool resizable = true;
    // SDL falls back to a driver that draws off-screen when there is no display. A run that
    // only writes pictures can use it; anything else would play in a window nobody sees.
    bool offscreenAllowed = false;
};

// An SDL2 window with an OpenGL 3.3 core context (an OpenGL ES 3.0 one where only that is
// offered). SDL's video is started here and stopped when the last window closes.
class Window {
public:
    // nullptr, with the reason in `error`, when there is no display or no usable GL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }
    GlslDialect Dialect() const { return _dialect; }
    // The GL version and renderer strings, for the log and the inspector.
    const std::string& GlDescription() const { return _description; }

    // The drawable's size in pixels (can differ from the window's size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return _fullscreen; }
    // False when the driver refuses the swap interval.
    bool SetVsync(bool vsync);
    bool Vsync() const { return _vsync; }
    void Swap();

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlslDialect _dialect = GlslDialect::Core330;
    std::string _description;
    bool _fullscreen = false;
    bool _vsync = false;
    // Where the window stood before it went full screen; not known for one opened full screen.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool known = false;
    };
    Placement _windowed;
};

}   // namespace br
