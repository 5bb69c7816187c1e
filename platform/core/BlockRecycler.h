#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace br {

// Heap blocks recycled by size class: a freed block waits in its class's list and is handed
// out again, so something made and dropped per event (a routine's frame, a body's broadphase
// node) stops reaching the heap once a run has warmed up. What the lists hold is bounded by
// the most blocks of each class ever live at once. Waiting blocks are poisoned under
// AddressSanitizer and listed outside themselves, so a block used after it was given back is
// still reported from its first byte. Safe to call from several threads.
class BlockRecycler {
public:
    struct Stats {
        std::size_t inUse = 0;        // blocks handed out and not given back
        std::size_t cached = 0;       // blocks waiting to be handed out again
        std::uint64_t fromHeap = 0;   // blocks ever taken from the heap
    };

    // `classBytes`: the block sizes, ascending, each a multiple of 16 (blocks are aligned to 16).
    BlockRecycler(const std::size_t* classBytes, std::size_t classes);
    ~BlockRecycler();
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

    // Sees that `count` blocks of `cls` can be live at once without the heap being asked again:
    // one slab for those still missing, carved a block at a time only when the lists run dry,
    // so its pages are first touched as they come into use (a large room costs nothing until
    // it is needed), and room in the class's list for all of them.
    void Reserve(int cls, std::size_t count);
    // Touches up to `pages` pages of reserved room not yet in use, so a room made large at start
    // becomes resident a little at a time rather than at once or in mid-run. How many remain.
    std::size_t TouchAhead(std::size_t pages);

    // The smallest class that holds `size` bytes, or -1 when it is larger than every class.
    int ClassOf(std::size_t size) const;
    std::size_t ClassBytes(int cls) const { return _bytes[static_cast<std::size_t>(cls)]; }

    void* Take(int cls);
    void Give(int cls, void* block) noexcept;
    Stats GetStats() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::size_t> _bytes;
    std::vector<std::vector<void*>> _waiting;
    std::vector<std::size_t> _made;   // blocks of each class made, from the heap or a slab
    struct Slab {
        unsigned char* next = nullptr;      // the next block to carve
        std::size_t left = 0;               // blocks still to carve
        unsigned char* touched = nullptr;   // touched up to here
        unsigned char* end = nullptr;
    };
    std::vector<Slab> _slabs;         // per class
    std::vector<void*> _slabMemory;   // every slab taken, given back with the recycler
    Stats _stats;
};

}   // namespace br
