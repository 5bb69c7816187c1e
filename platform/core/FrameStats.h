#pragma once
#include <cstdint>
#include <vector>

namespace br {

// CPU time this thread has used, in milliseconds: what a frame costs the game thread, whatever
// else the machine is busy with.
double ThreadCpuMs();

// Costs of a run of frames (milliseconds): how many, their mean, the 99th percentile and the
// worst. Keeps every sample, reserved ahead, so noting a frame does not allocate.
class FrameStats {
public:
    void Reserve(std::size_t frames) { _samples.reserve(frames); }
    void Add(double ms);
    void Clear();

    std::uint64_t Count() const { return _samples.size(); }
    double MeanMs() const { return _samples.empty() ? 0.0 : _sum / static_cast<double>(_samples.size()); }
    double WorstMs() const { return _worst; }
    // The smallest cost that at least 99 % of the frames stay at or under.
    double P99Ms() const;

private:
    std::vector<double> _samples;
    double _sum = 0.0;
    double _worst = 0.0;
};

}   // namespace br
