#pragma once
#include <cstdint>

namespace br {

// Names a scene object across frames: a slot index and the slot's generation, so an id of a
// destroyed object is detected instead of reaching freed memory.
struct ObjectId {
    std::uint32_t index = 0xFFFFFFFFu;
    std::uint32_t generation = 0;
    bool Valid() const { return index != 0xFFFFFFFFu; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Names a component the same way: its slot in the scene's component table and the slot's
// generation, so a handle to a removed component is detected even while its object lives.
struct ComponentId {
    std::uint32_t index = 0xFFFFFFFFu;
    std::uint32_t generation = 0;
    bool Valid() const { return index != 0xFFFFFFFFu; }
    friend bool operator==(const ComponentId&, const ComponentId&) = default;
};

}   // namespace br
