#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace br {

// The game's one shared generator (xoshiro128**). Seeded once at start so that a headless
// run with a given seed is repeatable.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // A point uniformly inside the unit disc.
    static glm::vec2 InsideUnitCircle();
    // [0, 1]
    static float Value();
    static std::uint32_t NextU32();
};

}   // namespace br
