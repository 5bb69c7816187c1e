#include "platform/window/Window.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/gl/Gl.h"

namespace br {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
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
    w->SetVsync(options.vsync);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->_description = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    Log::Info("Window: OpenGL " + w->_description);
    return w;
}

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = fullscreen;
}

bool Window::SetVsync(bool vsync) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames to the display itself; SDL's interval would need a main loop.
    _vsync = vsync;
    return true;
#endif
    // Adaptive sync first where asked for; plain sync, then none, where it is refused.
    bool ok = false;
    if (vsync) ok = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else ok = SDL_GL_SetSwapInterval(0) == 0;
    _vsync = vsync && ok;
    return ok;
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

} // namespace br
