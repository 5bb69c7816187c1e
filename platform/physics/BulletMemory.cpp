#include "platform/physics/BulletMemory.h"

#include <algorithm>
#include <atomic>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/BlockRecycler.h"

namespace br {

namespace {

constexpr std::size_t kMinAlign = 16;
constexpr int kSmallClasses = 16;             // 16, 32, ... 256 bytes
constexpr int kClasses = kSmallClasses + 8;   // then 512, 1024, ... 64 KiB
constexpr std::uint32_t kDirect = 0xffffffffu;

// Sits just before every block handed to Bullet.
struct alignas(kMinAlign) Header {
    void* heapBlock;           // for direct blocks: what the heap handed out
    std::uint32_t sizeClass;   // kDirect for blocks that bypass the lists
    std::uint32_t align;       // what the heap block was asked for with
};
static_assert(sizeof(Header) == kMinAlign);

std::size_t ClassSize(int c) {
    return c < kSmallClasses ? static_cast<std::size_t>(c + 1) * 16 : std::size_t{512} << (c - kSmallClasses);
}

// Made once and never destroyed: Bullet objects that outlive every other static (a test's
// world torn down at exit) still find it. Each block holds its header and then Bullet's bytes.
BlockRecycler& TheBlocks() {
    static BlockRecycler* blocks = [] {
        std::size_t bytes[kClasses];
        for (int c = 0; c < kClasses; ++c) bytes[c] = sizeof(Header) + ClassSize(c);
        return new BlockRecycler(bytes, kClasses);
    }();
    return *blocks;
}

constinit std::atomic<bool> gInstalled{false};
constinit std::atomic<std::uint64_t> gDirectBlocks{0};

void* AllocateHook(std::size_t size, int alignment) { return BulletMemory::Allocate(size, alignment); }
void FreeHook(void* block) { BulletMemory::Free(block); }

}   // namespace

void BulletMemory::Install() {
    TheBlocks();
    if (gInstalled.exchange(true)) return;
    btAlignedAllocSetCustomAligned(AllocateHook, FreeHook);
}

void BulletMemory::Reserve(std::size_t size, std::size_t count) {
    BlockRecycler& blocks = TheBlocks();
    if (const int c = blocks.ClassOf(sizeof(Header) + size); c >= 0) blocks.Reserve(c, count);
}

std::size_t BulletMemory::TouchAhead(std::size_t pages) { return TheBlocks().TouchAhead(pages); }

bool BulletMemory::Installed() { return gInstalled.load(); }

std::uint64_t BulletMemory::HeapBlocks() { return TheBlocks().GetStats().fromHeap + gDirectBlocks.load(); }

std::size_t BulletMemory::CachedBlocks() { return TheBlocks().GetStats().cached; }

void* BulletMemory::Allocate(std::size_t size, int alignment) {
    const std::size_t align = std::max(kMinAlign, static_cast<std::size_t>(alignment > 0 ? alignment : 0));
    BlockRecycler& blocks = TheBlocks();
    const int c = align == kMinAlign ? blocks.ClassOf(sizeof(Header) + size) : -1;
    if (c >= 0) {
        auto* h = static_cast<Header*>(blocks.Take(c));
        *h = Header{nullptr, static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(kMinAlign)};
        return h + 1;
    }
    // Over-aligned or large: the header goes just before the block, inside the front padding.
    gDirectBlocks.fetch_add(1);
    auto* raw = static_cast<unsigned char*>(::operator new (align + size, std::align_val_t{align}));
    auto* h = reinterpret_cast<Header*>(raw + align) - 1;
    *h = Header{raw, kDirect, static_cast<std::uint32_t>(align)};
    return h + 1;
}

void BulletMemory::Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->sizeClass == kDirect) {
        ::operator delete (h->heapBlock, std::align_val_t{h->align});
        return;
    }
    TheBlocks().Give(static_cast<int>(h->sizeClass), h);
}

}   // namespace br
