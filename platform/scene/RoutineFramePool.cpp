#include "platform/scene/RoutineFramePool.h"

#include <array>
#include <new>

#include "platform/core/BlockRecycler.h"

namespace br {

namespace {

constexpr std::size_t kClasses = RoutineFramePool::kLargestClass / RoutineFramePool::kGranule;

// Made once and never destroyed: frames freed while statics are torn down (a scene held in
// a static) still find it intact.
BlockRecycler& TheFrames() {
    static BlockRecycler* frames = [] {
        std::array<std::size_t, kClasses> bytes{};
        for (std::size_t c = 0; c < kClasses; ++c) bytes[c] = (c + 1) * RoutineFramePool::kGranule;
        return new BlockRecycler(bytes.data(), bytes.size());
    }();
    return *frames;
}

}   // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (size > kLargestClass) return ::operator new(size);
    BlockRecycler& frames = TheFrames();
    return frames.Take(frames.ClassOf(size));
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size > kLargestClass) {
        ::operator delete(frame, size);
        return;
    }
    BlockRecycler& frames = TheFrames();
    frames.Give(frames.ClassOf(size), frame);
}

RoutineFramePool::Stats RoutineFramePool::GetStats() {
    const BlockRecycler::Stats s = TheFrames().GetStats();
    return {s.inUse, s.cached, static_cast<std::size_t>(s.fromHeap)};
}

}   // namespace br
