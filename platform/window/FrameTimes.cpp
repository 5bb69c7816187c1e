/*
 * Three rings share one write position and count, so an index means the same frame in each;
 * averages and worst are computed on demand, the plot's copy while recording.
 */
#include "platform/window/FrameTimes.h"

#include <algorithm>

namespace br {

void FrameTimes::Record(float frameSeconds, float updateSeconds, float renderSeconds) {
    _frame[_next] = frameSeconds * 1000.0f;
    _update[_next] = updateSeconds * 1000.0f;
    _render[_next] = renderSeconds * 1000.0f;
    _next = (_next + 1) % kHistory;
    if (_count < kHistory) ++_count;
    // The plot wants the oldest first; the history is short, so reorder once per frame.
    for (std::size_t i = 0; i < kHistory; ++i) {
        const std::size_t age = kHistory - i;   // kHistory .. 1 frames ago
        // Until the ring fills, zeros pad the front: after 3 frames, i = 117 reads slot 0 and i =
        // 119 slot 2.
        _ordered[i] = age <= _count ? _frame[(_next + kHistory - age) % kHistory] : 0.0f;
    }
}

float FrameTimes::Mean(const std::array<float, kHistory>& values) const {
    if (_count == 0) return 0.0f;
    float sum = 0.0f;
    // Adding kHistory first keeps the unsigned index from wrapping below zero when _next is 0.
    for (std::size_t i = 0; i < _count; ++i) sum += values[(_next + kHistory - 1 - i) % kHistory];
    return sum / static_cast<float>(_count);
}

float FrameTimes::AverageFrameMs() const { return Mean(_frame); }
float FrameTimes::AverageUpdateMs() const { return Mean(_update); }
float FrameTimes::AverageRenderMs() const { return Mean(_render); }

float FrameTimes::WorstFrameMs() const {
    float worst = 0.0f;
    for (std::size_t i = 0; i < _count; ++i) worst = std::max(worst, _frame[(_next + kHistory - 1 - i) % kHistory]);
    return worst;
}

float FrameTimes::Fps() const {
    const float ms = AverageFrameMs();
    // Frames of 10 and 30 ms give 50, not the rates' mean of 67.
    return ms > 0.0f ? 1000.0f / ms : 0.0f;
}

}   // namespace br
