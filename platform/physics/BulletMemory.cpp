#include "platform/physics/BulletMemory.h"

#include <algorithm>
#include <atomic>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BR_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define BR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define BR_POISON(p, n) ((void)(p), (void)(n))
#define BR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace br {

namespace {

constexpr std::size_t kMinAlign = 16;
constexpr int kSmallClasses = 16;   // 16, 32, ... 256 bytes
constexpr int kClasses = kSmallClasses + 8;   // then 512, 1024, ... 64 KiB
constexpr std::uint32_t kDirect = 0xffffffffu;

// Sits just before every block handed to Bullet.
struct alignas(kMinAlign) Header {
    void* link;               // next waiting block of the class, or the heap block when direct
    std::uint32_t sizeClass;  // kDirect for blocks that bypass the lists
    std::uint32_t align;      // what the heap block was asked for with
};
static_assert(sizeof(Header) == kMinAlign);

std::size_t ClassSize(int c) {
    return c < kSmallClasses ? static_cast<std::size_t>(c + 1) * 16 : std::size_t{512} << (c - kSmallClasses);
}

int ClassOf(std::size_t size) {
    if (size <= 256) return size == 0 ? 0 : static_cast<int>((size - 1) / 16);
    int c = kSmallClasses;
    for (std::size_t s = 512; s < size; s <<= 1) ++c;
    return c < kClasses ? c : -1;
}

// Constant-initialised and trivially destroyed: Bullet objects that outlive every other static
// (a test's world torn down at exit) still find it.
struct Lists {
    std::atomic_flag busy;
    Header* waiting[kClasses];
    std::uint64_t heapBlocks;
    std::size_t cached;
    bool installed;
};
constinit Lists gLists{};

struct Hold {
    Hold() {
        while (gLists.busy.test_and_set(std::memory_order_acquire)) {}
    }
    ~Hold() { gLists.busy.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

void* AllocateHook(std::size_t size, int alignment) { return BulletMemory::Allocate(size, alignment); }
void FreeHook(void* block) { BulletMemory::Free(block); }

} // namespace

void BulletMemory::Install() {
    {
        Hold hold;
        if (gLists.installed) return;
        gLists.installed = true;
    }
    btAlignedAllocSetCustomAligned(AllocateHook, FreeHook);
}

bool BulletMemory::Installed() {
    Hold hold;
    return gLists.installed;
}

std::uint64_t BulletMemory::HeapBlocks() {
    Hold hold;
    return gLists.heapBlocks;
}

std::size_t BulletMemory::CachedBlocks() {
    Hold hold;
    return gLists.cached;
}

void* BulletMemory::Allocate(std::size_t size, int alignment) {
    const std::size_t align = std::max(kMinAlign, static_cast<std::size_t>(alignment > 0 ? alignment : 0));
    const int c = align == kMinAlign ? ClassOf(size) : -1;
    if (c >= 0) {
        {
            Hold hold;
            if (Header* h = gLists.waiting[c]) {
                gLists.waiting[c] = static_cast<Header*>(h->link);
                --gLists.cached;
                h->link = nullptr;
                BR_UNPOISON(h + 1, ClassSize(c));
                return h + 1;
            }
            ++gLists.heapBlocks;
        }
        auto* h = static_cast<Header*>(::operator new(sizeof(Header) + ClassSize(c), std::align_val_t{kMinAlign}));
        *h = Header{nullptr, static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(kMinAlign)};
        return h + 1;
    }
    // Over-aligned or large: the header goes just before the block, inside the front padding.
    {
        Hold hold;
        ++gLists.heapBlocks;
    }
    auto* raw = static_cast<unsigned char*>(::operator new(align + size, std::align_val_t{align}));
    auto* h = reinterpret_cast<Header*>(raw + align) - 1;
    *h = Header{raw, kDirect, static_cast<std::uint32_t>(align)};
    return h + 1;
}

void BulletMemory::Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->sizeClass == kDirect) {
        ::operator delete(h->link, std::align_val_t{h->align});
        return;
    }
    const int c = static_cast<int>(h->sizeClass);
    BR_POISON(block, ClassSize(c));
    Hold hold;
    h->link = gLists.waiting[c];
    gLists.waiting[c] = h;
    ++gLists.cached;
}

} // namespace br
