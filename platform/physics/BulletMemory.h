#pragma once
#include <cstddef>
#include <cstdint>

namespace br {

// Bullet's heap blocks, recycled. Bullet allocates a broadphase proxy and tree nodes each time
// an object enters the world and frees them when it leaves, and a pooled brick or a collider
// turned trigger leaves and re-enters every few frames. Freed blocks up to 64 KiB wait in lists
// by size class and are handed out again, so once a race has warmed up Bullet's churn never
// reaches the heap. What the lists hold is bounded by the most Bullet ever had live at once;
// larger blocks go straight to the heap and back.
class BulletMemory {
public:
    // Routes Bullet's allocations through the lists; the first call counts, later ones do
    // nothing. Must come before Bullet allocates anything, so the physics world and components
    // call it in their constructors.
    static void Install();
    static bool Installed();

    // Sees that `count` blocks of `size` bytes can be live at once without the heap: room taken
    // at once and touched only as blocks come into use. Needs Install first.
    static void Reserve(std::size_t size, std::size_t count);
    // Touches up to `pages` pages of that room ahead of need; how many remain untouched.
    static std::size_t TouchAhead(std::size_t pages);

    // Blocks taken from the heap so far, and blocks waiting to be handed out again.
    static std::uint64_t HeapBlocks();
    static std::size_t CachedBlocks();

    // What Bullet calls. Blocks are aligned to at least 16 bytes.
    static void* Allocate(std::size_t size, int alignment);
    static void Free(void* block);
};

}   // namespace br
