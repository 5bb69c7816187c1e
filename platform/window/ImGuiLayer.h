#pragma once
#include <memory>
#include <string>

#include "platform/ui/draw/UiFonts.h"

struct ImDrawList;
union SDL_Event;

namespace br {

class Window;

// Dear ImGui on the window: its context, the SDL2 and OpenGL3 backends and the interface's
// fonts. The game's interface is drawn into the background list (under ImGui's own
// windows, which only the inspector uses).
class ImGuiLayer {
public:
    static std::unique_ptr<ImGuiLayer> Create(Window& window, std::string& error);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void ProcessEvent(const SDL_Event& event);
    // Whether ImGui's windows take the pointer / keys now (the inspector is under them).
    bool WantsPointer() const;
    bool WantsKeys() const;

    void NewFrame();
    ImDrawList& Background();
    ImDrawList& Foreground();
    // Draws everything of this frame; returns the GL draw calls it issued.
    unsigned Render();

    const UiFonts& Fonts() const { return _fonts; }
    // Window points per drawable pixel, inverted: drawable pixels per point.
    float PixelsPerPoint() const;

private:
    ImGuiLayer() = default;
    UiFonts _fonts;
    bool _sdl = false;
    bool _gl = false;
};

}   // namespace br
