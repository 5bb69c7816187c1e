/*
 * Reads the calling thread's CPU clock and gathers frame costs, keeping a running sum and worst
 * value as samples arrive and working out the percentile on request.
 */
#include "platform/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace br {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void FrameStats::Add(double ms) {
    _samples.push_back(ms);
    _sum += ms;
    _worst = std::max(_worst, ms);
}

void FrameStats::Clear() {
    _samples.clear();
    _sum = 0.0;
    _worst = 0.0;
}

double FrameStats::P99Ms() const {
    if (_samples.empty()) return 0.0;
    std::vector<double> sorted = _samples;
    const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    // The rank counts from 1: for 150 samples, 148.5 rounds up to 149, which is index 148.
    const std::size_t k = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
}

}   // namespace br
