#include "platform/core/BlockRecycler.h"

#include <algorithm>
#include <cstdint>
#include <new>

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
// Asked for explicitly: the default alignment of new is only 8 on some phones.
constexpr std::align_val_t kAlign{16};
}   // namespace

BlockRecycler::BlockRecycler(const std::size_t* classBytes, std::size_t classes)
    : _bytes(classBytes, classBytes + classes), _waiting(classes), _made(classes, 0), _slabs(classes) {}

BlockRecycler::~BlockRecycler() {
    for (void* slab : _slabMemory) ::operator delete(slab, kAlign);
}

void BlockRecycler::Reserve(int cls, std::size_t count) {
    const std::size_t c = static_cast<std::size_t>(cls);
    std::lock_guard lock(_mutex);
    Slab& slab = _slabs[c];
    // Blocks made stay the class's for good (live or listed), so they count toward the room.
    const std::size_t room = _made[c] + slab.left;
    if (room < count) {
        // The rest of an earlier slab is dropped for the new one; never carved, it was never touched.
        const std::size_t left = count - _made[c];
        auto* memory = static_cast<unsigned char*>(::operator new(left* _bytes[c], kAlign));
        slab = Slab{memory, left, memory, memory + left * _bytes[c]};
        _slabMemory.push_back(memory);
    }
    if (_waiting[c].capacity() < count) _waiting[c].reserve(count);
}

std::size_t BlockRecycler::TouchAhead(std::size_t pages) {
    constexpr std::uintptr_t kPage = 4096;
    std::lock_guard lock(_mutex);
    std::size_t remaining = 0;
    for (Slab& slab : _slabs) {
        // Never below the next block to carve: what lies before it is in use.
        unsigned char* p = std::max(slab.touched, slab.next);
        while (p < slab.end && pages > 0) {
            *static_cast<volatile unsigned char*>(p) = 0;
            p = reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(p) & ~(kPage - 1)) + kPage);
            --pages;
        }
        slab.touched = std::min(p, slab.end);
        if (slab.touched < slab.end)
            remaining += (static_cast<std::size_t>(slab.end - slab.touched) + kPage - 1) / kPage;
    }
    return remaining;
}

int BlockRecycler::ClassOf(std::size_t size) const {
    const auto it = std::lower_bound(_bytes.begin(), _bytes.end(), size);
    return it == _bytes.end() ? -1 : static_cast<int>(it - _bytes.begin());
}

void* BlockRecycler::Take(int cls) {
    const std::size_t bytes = ClassBytes(cls);
    std::lock_guard lock(_mutex);
    std::vector<void*>& waiting = _waiting[static_cast<std::size_t>(cls)];
    ++_stats.inUse;
    if (!waiting.empty()) {
        void* block = waiting.back();
        waiting.pop_back();
        --_stats.cached;
        ASAN_UNPOISON_MEMORY_REGION(block, bytes);
        return block;
    }
    const std::size_t made = ++_made[static_cast<std::size_t>(cls)];
    // Reserved room first: its list already has room for every block of it.
    if (Slab& slab = _slabs[static_cast<std::size_t>(cls)]; slab.left > 0) {
        void* block = slab.next;
        slab.next += bytes;
        --slab.left;
        return block;
    }
    // Room in the list for every block of the class, made while the heap is asked anyway, so
    // giving a block back never has to.
    if (waiting.capacity() < made) waiting.reserve(std::max<std::size_t>(64, made * 2));
    ++_stats.fromHeap;
    return ::operator new(bytes, kAlign);
}

void BlockRecycler::Give(int cls, void* block) noexcept {
    std::lock_guard lock(_mutex);
    --_stats.inUse;
    ++_stats.cached;
    _waiting[static_cast<std::size_t>(cls)].push_back(block);   // room was made when it was taken
    ASAN_POISON_MEMORY_REGION(block, ClassBytes(cls));
}

BlockRecycler::Stats BlockRecycler::GetStats() const {
    std::lock_guard lock(_mutex);
    return _stats;
}

}   // namespace br
