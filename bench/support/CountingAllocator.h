#pragma once
// Counts heap allocations in a benchmark program: replaces the global operator new/delete
// and offers a hook for Bullet's own allocator. Include it in exactly one file per program.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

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
inline void* BulletAllocate(std::size_t n) { return Allocate(n); }
inline void BulletFree(void* p) { std::free(p); }
} // namespace br::bench

// Every form of new takes malloc (aligned_alloc for the aligned ones) directly and every form
// of delete gives to free, so none pairs with another allocator's release. The deletes stay
// out of line: inlined next to a library's plain `new`, GCC would see a free of memory it
// cannot tell came from malloc.
void* operator new(std::size_t n) { return br::bench::Allocate(n); }
void* operator new[](std::size_t n) { return br::bench::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return br::bench::Allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return br::bench::Allocate(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return br::bench::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return br::bench::AllocateAligned(n, a); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Bullet allocates through its own hook (malloc by default); a bench routes it through the
// counter with btAlignedAllocSetCustom(br::bench::BulletAllocate, br::bench::BulletFree).
// Declared here because the engine keeps Bullet's headers to itself.
typedef void*(btAllocFunc)(std::size_t size);
typedef void(btFreeFunc)(void* memblock);
void btAlignedAllocSetCustom(btAllocFunc* allocFunc, btFreeFunc* freeFunc);

namespace br::bench {
// A benchmark program's main: Bullet's allocations counted too, then the registered runs.
inline int RunCounted(int argc, char** argv) {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace br::bench
