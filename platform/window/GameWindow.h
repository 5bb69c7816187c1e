#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/gl/RenderStats.h"
#include "platform/scene/ComponentCache.h"
#include "platform/window/FrameTimes.h"
#include "platform/window/Window.h"

namespace br {

class Camera;
class Canvas;
class GlRenderer;
class Joystick;
class ImGuiLayer;
class Inspector;
class MultisampleTarget;
class ModelLibrary;
class Scene;
class SdlInput;
class UiDrawer;

// The game in a window: each frame reads input, advances the scene through the caller's step,
// draws the world and the interface letterboxed to the portrait reference shape, and shows
// it. The loop itself knows nothing of the game; the app hands it the scene and the step.
class GameWindow {
public:
    struct RunOptions {
        std::uint64_t frames = 0;           // 0: until the window is closed
        std::filesystem::path screenshot;   // written after the last frame
        bool fixedFrames = false;           // 1/60 s per frame whatever the clock says
        bool verbose = false;               // print draw calls and frame times at the end
        std::function<bool()> until;        // checked after each frame: true ends the run
    };
    using StepFunction = std::function<void(float seconds)>;

    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    ModelLibrary& Models() { return *_models; }
    GlRenderer& Renderer() { return *_renderer; }
    Window& GetWindow() { return *_window; }
    // Multisampled anti-aliasing of the world (the inspector's switch, on from the start);
    // stays off where the driver allows no multisampled framebuffer.
    void SetAntiAliasing(bool on);
    bool AntiAliasing() const { return _antiAliasing; }
    // Samples per pixel when it is on; 0 where the driver has none.
    int AntiAliasingSamples() const { return _samples; }
    SdlInput& Input() { return *_input; }
    Inspector& GetInspector() { return *_inspector; }

    // 0 when the run ended as asked, 1 when the screenshot could not be written.
    // QuitRequested() tells a run the player ended from one that reached its end.
    int Run(Scene& scene, const StepFunction& step, const RunOptions& options, std::FILE* out = stdout);
    // The same frames for a loop the caller owns (a browser's animation frames): Begin once
    // when `scene` comes on screen, then one RunFrame per frame with its game time. The
    // frame's times are recorded as Run records them.
    void BeginFrames(Scene& scene);
    void RunFrame(Scene& scene, const StepFunction& step, float seconds);
    // Asks Run to return after the current frame.
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Draws one frame of `scene` into the back buffer: the world, the interface, the
    // overlays (no input, no step, no swap).
    void DrawFrame(Scene& scene);
    // Fits the scene to the window's game rectangle: cameras project into it, canvases scale
    // to it and joysticks measure drags in it. DrawFrame does it first.
    void FitScene(Scene& scene);
    // The game's rectangle inside the window this frame.
    const PixelRect& Viewport() const { return _viewport; }
    const FrameTimes& Times() const { return _times; }
    const RenderStats& LastStats() const { return _lastStats; }

private:
    GameWindow() = default;
    void PumpEvents(Scene& scene);
    void DrawInterface(Scene& scene);

    std::unique_ptr<Window> _window;
    std::unique_ptr<ModelLibrary> _models;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<ImGuiLayer> _imgui;
    std::unique_ptr<UiDrawer> _drawer;
    std::unique_ptr<Inspector> _inspector;
    std::unique_ptr<SdlInput> _input;
    bool _vsync = true;
    bool _antiAliasing = false;
    int _samples = 0;
    std::unique_ptr<MultisampleTarget> _msaa;
    PixelRect _viewport;
    int _drawableWidth = 0, _drawableHeight = 0;
    FrameTimes _times;
    RenderStats _lastStats;
    // Looked up again only when the scene's tree changes, not walked every frame.
    ComponentCache<Camera> _cameras;
    ComponentCache<Canvas> _canvases;
    ComponentCache<Joystick> _joysticks;
    bool _quit = false;
};

}   // namespace br
