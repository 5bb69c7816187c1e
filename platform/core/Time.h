#pragma once

namespace br {

// Game clock constants and the clock of the running scene (game seconds, scaled).
struct Time {
    static constexpr float kPhysicsStep = 0.02f;   // the fixed physics step
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 8;   // keeps a slow frame from spiralling
};

}   // namespace br
