#include <chrono>

#include "platform/input/sdl/SdlInput.h"
#include "platform/window/GameWindow.h"

namespace br {
namespace {
using Clock = std::chrono::steady_clock;
float Seconds(Clock::duration d) { return std::chrono::duration<float>(d).count(); }
}   // namespace

void GameWindow::BeginFrames(Scene& scene) {
    _quit = false;
    _input->Forget();   // what it held belonged to the scene shown before
    FitScene(scene);    // events are placed in the last frame's layout
}

void GameWindow::RunFrame(Scene& scene, const StepFunction& step, float seconds) {
    const auto start = Clock::now();
    PumpEvents(scene);
    // A page is not quit from inside (Escape, the window's close): its tab is closed instead.
    _quit = false;
    const auto beforeStep = Clock::now();
    if (step) step(seconds);
    const auto beforeDraw = Clock::now();
    DrawFrame(scene);
    const auto afterDraw = Clock::now();
    _window->Swap();
    _times.Record(Seconds(Clock::now() - start), Seconds(beforeDraw - beforeStep), Seconds(afterDraw - beforeDraw));
}

}   // namespace br
