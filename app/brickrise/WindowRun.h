#pragma once
#include <atomic>
#include <cstdio>

#include "app/brickrise/GameOptions.h"

namespace br {

// The game in a window: the very session the headless run steps, stepped by the window's
// frame loop, with the SDL audio mixer, the gamepad's rumble and the window's input installed
// for its lifetime. --screenshot/--frames turn it into a fixed-step run that ends with a PNG.
class WindowRun {
public:
    WindowRun(const GameOptions& options, std::FILE* out, std::FILE* err, const std::atomic<bool>& stop);
    // 0 when the run ended as asked; 1 when the window or the screenshot failed.
    int Run();

private:
    const GameOptions& _options;
    std::FILE* _out;
    std::FILE* _err;
    const std::atomic<bool>& _stop;
};

}   // namespace br
