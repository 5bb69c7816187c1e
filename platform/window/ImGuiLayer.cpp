/*
 * Starts Dear ImGui on an open window and wraps its frame. Events go in through ProcessEvent,
 * NewFrame opens the frame, callers fill the draw lists, and Render closes the frame and sends it
 * to GL. The methods reach ImGui through its global current context, so the object itself holds
 * only the fonts and two flags that tell which backends started.
 */
#include "platform/window/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/window/Window.h"

namespace br {

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window, std::string& error) {
    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer());
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;   // the inspector's layout is not worth a file in the working directory
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    layer->_fonts.Load(*io.Fonts);
    layer->_sdl = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    const char* glsl = window.Dialect() == GlslDialect::Es300 ? "#version 300 es" : "#version 330 core";
    // The GL backend is tried only once SDL's has started. On failure the early return destroys
    // `layer`, and its destructor undoes just the part that was set up.
    layer->_gl = layer->_sdl && ImGui_ImplOpenGL3_Init(glsl);
    if (!layer->_gl) {
        error = "the interface's drawing (ImGui on OpenGL) did not start";
        return nullptr;
    }
    return layer;
}

// The backends go before the context, because their shutdown still uses data kept in it.
ImGuiLayer::~ImGuiLayer() {
    if (_gl) ImGui_ImplOpenGL3_Shutdown();
    if (_sdl) ImGui_ImplSDL2_Shutdown();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }
bool ImGuiLayer::WantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeys() const { return ImGui::GetIO().WantCaptureKeyboard; }

void ImGuiLayer::NewFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

ImDrawList& ImGuiLayer::Background() { return *ImGui::GetBackgroundDrawList(); }
ImDrawList& ImGuiLayer::Foreground() { return *ImGui::GetForegroundDrawList(); }

unsigned ImGuiLayer::Render() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    unsigned calls = 0;
    // Counted by hand: empty commands and user callbacks are left out.
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            calls += cmd.ElemCount > 0 && !cmd.UserCallback ? 1u : 0u;
    ImGui_ImplOpenGL3_RenderDrawData(data);
    return calls;
}

float ImGuiLayer::PixelsPerPoint() const {
    const ImGuiIO& io = ImGui::GetIO();
    return io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
}

}   // namespace br
