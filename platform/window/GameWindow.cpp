#include "platform/window/GameWindow.h"

#include <chrono>

#include <SDL.h>
#include <imgui.h>

#include "platform/core/Counted.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Joystick.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/models/ModelLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/draw/Inspector.h"
#include "platform/ui/draw/UiDrawer.h"
#include "platform/window/ImGuiLayer.h"
#include "platform/window/Letterbox.h"
#include "platform/window/MultisampleTarget.h"
#include "platform/window/Screenshot.h"

namespace br {
namespace {

using Clock = std::chrono::steady_clock;
float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }

// A long stall (a dragged window, a breakpoint) must not become one giant game step.
constexpr float kLongestFrame = 0.1f;
constexpr float kPointerDeadZone = 0.1f;
constexpr int kAntiAliasingSamples = 4;

}   // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<GameWindow> g(new GameWindow());
    g->_window = Window::Open(options, error);
    if (!g->_window) return nullptr;
    g->_vsync = g->_window->Vsync();
    g->_msaa = std::make_unique<MultisampleTarget>();
    g->_samples = MultisampleTarget::SupportedSamples(kAntiAliasingSamples);
    g->SetAntiAliasing(true);
    g->_models = std::make_unique<ModelLibrary>();
    g->_renderer = std::make_unique<GlRenderer>(*g->_models);
    if (!g->_renderer->Init(g->_window->Dialect(), error)) return nullptr;
    g->_imgui = ImGuiLayer::Create(*g->_window, error);
    if (!g->_imgui) return nullptr;
    g->_drawer = std::make_unique<UiDrawer>(g->_imgui->Fonts());
    g->_inspector = std::make_unique<Inspector>();
    // Gamepads are welcome but not needed: without the subsystem the keys and mouse remain.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Info(std::string("No gamepads: ") + SDL_GetError());
    g->_input = std::make_unique<SdlInput>();
    return g;
}

GameWindow::~GameWindow() {
    _input.reset();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // GL objects go while the context still exists.
    _imgui.reset();
    _renderer.reset();
    _msaa.reset();
}

void GameWindow::SetAntiAliasing(bool on) { _antiAliasing = on && _samples > 0; }

void GameWindow::FitScene(Scene& scene) {
    _window->DrawableSize(_drawableWidth, _drawableHeight);
    _viewport = Letterbox::Fit(_drawableWidth, _drawableHeight, Canvas::kReferenceSize.x / Canvas::kReferenceSize.y);
    const Vec2 size(static_cast<float>(std::max(_viewport.width, 1)),
                    static_cast<float>(std::max(_viewport.height, 1)));
    // The scene works in the game rectangle's pixels: cameras project into it, canvases scale
    // to it and the joystick measures drags in it.
    for (Camera* c : _cameras.All(scene))
        if (c->targetTexture == 0 && c->viewportSize != size) c->viewportSize = size;
    float scale = 1.0f;
    for (Canvas* c : _canvases.All(scene)) {
        if (c->ScreenSize() != size) c->SetScreenSize(size);
        scale = c->ScaleFactor();
    }
    for (Joystick* j : _joysticks.All(scene)) {
        const Canvas* own = Canvas::Of(j->Object());
        j->canvasScale = own ? own->ScaleFactor() : scale;
        // A real thumb or mouse never rests exactly where it went down: a stick left without a
        // dead zone gets the usual one.
        if (j->deadZone <= 0.0f) j->deadZone = kPointerDeadZone;
    }
}

void GameWindow::PumpEvents(Scene& scene) {
    InputFrame frame{_viewport, _drawableHeight, _imgui->PixelsPerPoint(), _drawableWidth};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        _imgui->ProcessEvent(e);
        // Closing the window only sets the flag; the rest of the queue is still drained, and Run
        // leaves before the step.
        if (e.type == SDL_QUIT) _quit = true;
        // The inspector takes the pointer only while it is open and under it.
        const bool pointerTaken = _inspector->open && _imgui->WantsPointer();
        const bool keysTaken = _inspector->open && _imgui->WantsKeys();
        _input->Handle(e, scene, frame, pointerTaken, keysTaken);
    }
    // Requests are collected once the queue is empty, so each toggle is applied here at most once
    // per frame.
    const SdlInput::Requests r = _input->TakeRequests();
    if (r.quit) _quit = true;
    if (r.toggleInspector) _inspector->open = !_inspector->open;
    if (r.toggleFrameOverlay) _inspector->frameOverlay = !_inspector->frameOverlay;
    if (r.toggleFullscreen) _window->SetFullscreen(!_window->Fullscreen());
    _input->Update(scene);
}

void GameWindow::DrawInterface(Scene& scene) {
    _imgui->NewFrame();
    UiFrame frame;
    frame.viewport = _viewport;
    frame.drawableHeight = _drawableHeight;
    frame.pixelsPerPoint = _imgui->PixelsPerPoint();
    frame.worldToClip = _renderer->MainView().ViewProjection();
    frame.textureOf = [this](std::uint32_t id) { return _renderer->TextureOf(id); };
    ImDrawList& back = _imgui->Background();
    // Clipped to the game's rectangle, so nothing spills onto the bars.
    const float ppp = frame.pixelsPerPoint;
    back.PushClipRect(ImVec2(static_cast<float>(_viewport.x) / ppp,
                             static_cast<float>(_drawableHeight - _viewport.y - _viewport.height) / ppp),
                      ImVec2(static_cast<float>(_viewport.x + _viewport.width) / ppp,
                             static_cast<float>(_drawableHeight - _viewport.y) / ppp),
                      false);
    _drawer->DrawWorldLabels(_renderer->MainQueue().Labels(), back, frame);
    _drawer->DrawCanvases(scene, back, frame, _input->PickedButton());
    _drawer->DrawJoysticks(scene, back, frame);
    back.PopClipRect();

    bool shadows = _renderer->settings.shadows;
    bool vsync = _vsync;
    bool antiAliasing = _antiAliasing;
    const int samples = _samples;
    _inspector->Draw(scene, _times, _lastStats,
                     Inspector::Switches{&shadows, &vsync, samples > 0 ? &antiAliasing : nullptr, samples});
    _renderer->settings.shadows = shadows;
    if (antiAliasing != _antiAliasing) SetAntiAliasing(antiAliasing);
    if (vsync != _vsync) {
        _window->SetVsync(vsync);
        _vsync = vsync;
    }
    glViewport(0, 0, _drawableWidth, _drawableHeight);
    _lastStats.drawCalls += _imgui->Render();
}

void GameWindow::DrawFrame(Scene& scene) {
    FitScene(scene);
    // The world goes through the multisampled buffer when the switch is on and the driver
    // gives one; the interface is drawn on the window after the resolve, sharp as it is.
    const bool multisampled = _antiAliasing && _msaa->Ensure(_drawableWidth, _drawableHeight, _samples);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? _msaa->Framebuffer() : 0);
    glViewport(0, 0, _drawableWidth, _drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.06f, 0.06f, 0.08f, 1.0f);   // the bars beside the portrait view
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _renderer->RenderScene(scene, _viewport);
    if (multisampled) _msaa->ResolveInto(0);
    _lastStats = _renderer->Stats();
    DrawInterface(scene);
}

int GameWindow::Run(Scene& scene, const StepFunction& step, const RunOptions& options, std::FILE* out) {
    _quit = false;
    _input->Forget();   // what it held belonged to the scene shown before
    auto last = Clock::now();
    std::uint64_t frame = 0;
    float lastFrameSeconds = 0.0f;
    RenderStats shotStats;
    while (!_quit) {
        const auto start = Clock::now();
        const float dt = options.fixedFrames ? Time::kHeadlessFrame : std::min(Seconds(start - last), kLongestFrame);
        last = start;
        // Events are placed in last frame's layout; the very first frame has none yet.
        if (frame == 0) FitScene(scene);
        PumpEvents(scene);
        if (_quit) break;
        const auto beforeStep = Clock::now();
        if (step) step(dt);
        const auto beforeDraw = Clock::now();
        DrawFrame(scene);
        const auto afterDraw = Clock::now();
        ++frame;
        // A run that ends before its frame count (an autoplay race decided early, say) still
        // leaves the screenshot it was asked for, of the frame it ended on.
        const bool endsHere = _quit || (options.until && options.until());
        const bool lastFrame = (options.frames > 0 && frame >= options.frames) || endsHere;
        if (lastFrame && !options.screenshot.empty()) {
            if (frame < options.frames && out)
                std::fprintf(out, "The run ended after %s of %llu; the screenshot shows the last.\n",
                             Counted(frame, "frame").c_str(), static_cast<unsigned long long>(options.frames));
            glFinish();
            lastFrameSeconds = Seconds(Clock::now() - start);
            shotStats = _lastStats;
            std::string error;
            const auto pixels = Screenshot::ReadFramebuffer(_drawableWidth, _drawableHeight);
            if (!Screenshot::WritePng(options.screenshot, _drawableWidth, _drawableHeight, pixels, error)) {
                Log::Error("Screenshot: " + error);
                return 1;
            }
        }
        _window->Swap();
        _times.Record(Seconds(Clock::now() - start), Seconds(beforeDraw - beforeStep), Seconds(afterDraw - beforeDraw));
        if (lastFrame) break;
    }
    if (options.verbose && out) {
        std::fprintf(out, "Window: %s, %d x %d (game view %d x %d), OpenGL %s, ", Counted(frame, "frame").c_str(),
                     _drawableWidth, _drawableHeight, _viewport.width, _viewport.height,
                     _window->GlDescription().c_str());
        if (_antiAliasing && _msaa->Framebuffer() != 0)
            std::fprintf(out, "%dx MSAA.\n", _samples);
        else
            std::fprintf(out, "no anti-aliasing.\n");
        std::fprintf(out, "Last frame: %s, %s, %s of %s (%u cast shadows).\n",
                     Counted(_lastStats.drawCalls, "draw call").c_str(),
                     Counted(_lastStats.triangles, "triangle").c_str(),
                     Counted(_lastStats.instances, "instance").c_str(),
                     Counted(_lastStats.renderers, "renderer").c_str(), _lastStats.shadowCasters);
        std::fprintf(out, "Frame time: %.2f ms on average (update %.2f ms, draw %.2f ms), worst %.2f ms",
                     _times.AverageFrameMs(), _times.AverageUpdateMs(), _times.AverageRenderMs(),
                     _times.WorstFrameMs());
        if (lastFrameSeconds > 0.0f) std::fprintf(out, "; the screenshot's frame %.2f ms", lastFrameSeconds * 1000.0f);
        std::fprintf(out, ".\n");
    }
    return 0;
}

}   // namespace br
