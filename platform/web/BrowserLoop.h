#pragma once
#include <functional>

namespace br {

// The browser's frame loop: a program cannot loop in main() on a page (the page would never
// draw), so the frame function runs once per animation frame, after main() has returned.
class BrowserLoop {
public:
    using FrameFunction = std::function<void(float seconds)>;
    // Starts calling `frame` with each frame's game time (the clock's, at most kLongestFrame).
    // Returns at once; the loop runs until Stop().
    static void Start(FrameFunction frame);
    static void Stop();
    // A long stall (a hidden tab, a slow start) must not become one giant game step.
    static constexpr float kLongestFrame = 0.1f;
};

}   // namespace br
