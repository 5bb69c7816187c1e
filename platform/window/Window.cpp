#include "platform/window/Window.h"

#include <SDL.h>
#if defined(BR_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/gl/Gl.h"

namespace br {
namespace {

#if defined(BR_HAVE_X11)
// An X server with no window manager (a bare Xvfb, a kiosk) leaves SDL's request to go full
// screen unanswered: SDL counts the window as covering the display while the server keeps it
// at its old place and size, and the game is drawn cut to that corner. Without a manager the
// window is placed by hand, as the manager would have; with one nothing is done here.
bool OnX11WithoutManager(SDL_Window* window, Display*& display, ::Window& handle) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool manager = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return !manager;
}

void PlaceWithoutManager(SDL_Window* window, const SDL_Rect& r) {
    Display* display = nullptr;
    ::Window handle = 0;
    if (!OnX11WithoutManager(window, display, handle)) return;
    XMoveResizeWindow(display, handle, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    XFlush(display);
}
#else
void PlaceWithoutManager(SDL_Window*, const SDL_Rect&) {}
#endif

SDL_Rect DisplayBounds(SDL_Window* window) {
    SDL_Rect r{0, 0, 0, 0};
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &r) != 0) return SDL_Rect{0, 0, 0, 0};
    return r;
}

}   // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Asked for by name (SDL_VIDEODRIVER), an off-screen driver is what the user wants.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && !options.offscreenAllowed && (!asked || !*asked) &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display: SDL found only its " + std::string(driver) + " driver; set DISPLAY or WAYLAND_DISPLAY";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Core 3.3 first; ES 3.0 where a driver offers only that (the shaders compile as both).
    struct Attempt {
        int profile, major, minor;
        GlslDialect dialect;
    };
#ifdef __EMSCRIPTEN__
    // A page has WebGL 2, which is OpenGL ES 3.0.
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, GlslDialect::Es300}};
#else
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, GlslDialect::Core330},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, GlslDialect::Es300}};
#endif
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!w->_window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        w->_context = SDL_GL_CreateContext(w->_window);
        if (w->_context) {
            w->_dialect = a.dialect;
            break;
        }
        error = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(w->_window);
        w->_window = nullptr;
    }
    if (!w->_context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    error.clear();
    SDL_GL_MakeCurrent(w->_window, w->_context);
    w->_fullscreen = options.fullscreen;
    w->_windowed.width = options.width;
    w->_windowed.height = options.height;
    if (options.fullscreen) {
        const SDL_Rect bounds = DisplayBounds(w->_window);
        if (bounds.w > 0) PlaceWithoutManager(w->_window, bounds);
    }
    w->SetVsync(options.vsync);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->_description = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    Log::Info("Window: OpenGL " + w->_description);
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    if (fullscreen) {
        SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
        SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
        _windowed.known = true;
    }
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    _fullscreen = fullscreen;
    if (fullscreen) {
        const SDL_Rect bounds = DisplayBounds(_window);
        if (bounds.w > 0) PlaceWithoutManager(_window, bounds);
    } else {
        SDL_Rect back{_windowed.x, _windowed.y, _windowed.width, _windowed.height};
        // Opened full screen: the windowed size stands centred on the display.
        if (!_windowed.known) {
            const SDL_Rect bounds = DisplayBounds(_window);
            back.x = bounds.x + (bounds.w - back.w) / 2;
            back.y = bounds.y + (bounds.h - back.h) / 2;
        }
        PlaceWithoutManager(_window, back);
    }
}

bool Window::SetVsync(bool vsync) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames to the display itself; SDL's interval would need a main loop.
    _vsync = vsync;
    return true;
#endif
    // Adaptive sync first where asked for; plain sync, then none, where it is refused.
    bool ok = false;
    if (vsync)
        ok = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        ok = SDL_GL_SetSwapInterval(0) == 0;
    _vsync = vsync && ok;
    return ok;
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}   // namespace br
