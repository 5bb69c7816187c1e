/*
 * Names the booster kinds passed to BoosterManager and drawn by the roulette.
 */
#pragma once
#include <cstdint>

namespace br {

enum class BoosterType : std::int32_t {
    Magnet = 0,
    Shield = 1,
    Fist = 2,
    Brick = 3,
    Coin = 4,
};

}   // namespace br
