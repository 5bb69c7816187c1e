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

} // namespace br
