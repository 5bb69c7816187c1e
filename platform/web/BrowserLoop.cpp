#include "platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <algorithm>

namespace br {
namespace {
BrowserLoop::FrameFunction gFrame;
double gLast = -1.0;

void Tick() {
    const double now = emscripten_get_now();
    const float seconds = gLast < 0.0 ? 0.0f : static_cast<float>((now - gLast) / 1000.0);
    gLast = now;
    if (gFrame) gFrame(std::min(seconds, BrowserLoop::kLongestFrame));
}
}   // namespace

void BrowserLoop::Start(FrameFunction frame) {
    gFrame = std::move(frame);
    gLast = -1.0;
    // 0 frames per second: the browser's own animation frames. No simulated infinite loop:
    // main() returns and the runtime stays, so nothing on its stack is relied on.
    emscripten_set_main_loop(Tick, 0, 0);
}

void BrowserLoop::Stop() {
    emscripten_cancel_main_loop();
    gFrame = nullptr;
}

}   // namespace br
