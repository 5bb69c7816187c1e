#pragma once
#include <array>
#include <cstddef>

namespace br {

// The last frames' lengths, for the frame-time overlay: an average, the worst and a history
// to plot. Fixed storage: recording a frame allocates nothing.
class FrameTimes {
public:
    static constexpr std::size_t kHistory = 120;

    void Record(float frameSeconds, float updateSeconds, float renderSeconds);

    std::size_t Count() const { return _count; }
    // Means over the history, in milliseconds; 0 before the first frame.
    float AverageFrameMs() const;
    float AverageUpdateMs() const;
    float AverageRenderMs() const;
    float WorstFrameMs() const;
    // Frames per second from the average frame time; 0 before the first frame.
    float Fps() const;
    // Frame times in milliseconds, oldest first, for ImGui::PlotLines.
    const float* History() const { return _ordered.data(); }

private:
    float Mean(const std::array<float, kHistory>& values) const;
    std::array<float, kHistory> _frame{};
    std::array<float, kHistory> _update{};
    std::array<float, kHistory> _render{};
    std::array<float, kHistory> _ordered{};
    std::size_t _next = 0;
    std::size_t _count = 0;
};

}   // namespace br
