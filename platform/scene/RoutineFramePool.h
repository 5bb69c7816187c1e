#pragma once
#include <cstddef>

namespace br {

// Where the frames of timed routines live. Routines start per event (a brick's trail fade, a
// knock-down), so their frames are recycled by size class instead of going back to the heap:
// a running race makes none after its first few seconds. Frames above the largest class go to
// the heap as usual. Freed blocks are poisoned under AddressSanitizer, so a frame used after
// its routine ended is still reported.
class RoutineFramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargestClass = 4096;

    struct Stats {
        std::size_t inUse = 0;      // frames handed out and not yet freed
        std::size_t cached = 0;     // blocks waiting for reuse
        std::size_t fromHeap = 0;   // blocks ever taken from the heap (classed sizes only)
    };

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    static Stats GetStats();
};

}   // namespace br
