#pragma once
// Counts heap allocations in a benchmark program by replacing the global operator new/delete.
// Bullet's blocks are counted too: the engine's Bullet memory takes them from operator new.
// Include it in exactly one file per program.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<std::uint64_t> gAllocations{0};

namespace br::bench {
inline void* Allocate(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}   // namespace br::bench

// Every form of new takes malloc (aligned_alloc for the aligned ones) directly and every form
// of delete gives to free, so none pairs with another allocator's release. They all stay out of
// line: with one side inlined to malloc or free and the other not, GCC reports a mismatched pair
// that is not there.
[[gnu::noinline]] void* operator new(std::size_t n) { return br::bench::Allocate(n); }
[[gnu::noinline]] void* operator new[](std::size_t n) { return br::bench::Allocate(n); }
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return br::bench::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return br::bench::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) { return br::bench::AllocateAligned(n, a); }
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a) { return br::bench::AllocateAligned(n, a); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
