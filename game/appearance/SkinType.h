/*
 * Numbers the three skin groups, stored as 32-bit integers.
 */
#pragma once
#include <cstdint>

namespace br {

enum class SkinType : std::int32_t {
    Hat = 0,
    Brick = 1,
    Color = 2,
};

}   // namespace br
