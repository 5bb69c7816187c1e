#include "platform/scene/RoutineFramePool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace br {

namespace {

constexpr std::size_t kClasses = RoutineFramePool::kLargestClass / RoutineFramePool::kGranule;

// Made once and never destroyed: frames freed while statics are torn down (a scene held in
// a static) still find it intact. The waiting blocks are listed outside themselves, so each
// stays poisoned from its first byte (a dangling handle reads its resume address there).
struct Pool {
    std::mutex mutex;
    std::array<std::vector<void*>, kClasses> waiting;
    RoutineFramePool::Stats stats;
};

Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / RoutineFramePool::kGranule; }
std::size_t ClassBytes(std::size_t cls) { return (cls + 1) * RoutineFramePool::kGranule; }

} // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (size > kLargestClass) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    const std::size_t bytes = ClassBytes(cls);
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        std::vector<void*>& waiting = pool.waiting[cls];
        if (!waiting.empty()) {
            void* block = waiting.back();
            waiting.pop_back();
            ASAN_UNPOISON_MEMORY_REGION(block, bytes);
            --pool.stats.cached;
            ++pool.stats.inUse;
            return block;
        }
    }
    void* block = ::operator new(bytes);
    std::lock_guard lock(pool.mutex);
    ++pool.stats.fromHeap;
    ++pool.stats.inUse;
    return block;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size > kLargestClass) {
        ::operator delete(frame, size);
        return;
    }
    const std::size_t cls = ClassOf(size);
    const std::size_t bytes = ClassBytes(cls);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    --pool.stats.inUse;
    std::vector<void*>& waiting = pool.waiting[cls];
    try {
        if (waiting.capacity() == 0) waiting.reserve(128);
        waiting.push_back(frame);
    } catch (...) {
        // No room to list it: the heap takes it back.
        ::operator delete(frame, bytes);
        return;
    }
    ++pool.stats.cached;
    ASAN_POISON_MEMORY_REGION(frame, bytes);
}

RoutineFramePool::Stats RoutineFramePool::GetStats() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.stats;
}

} // namespace br
