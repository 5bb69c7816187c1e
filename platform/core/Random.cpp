/*
 * Produces the game's random numbers from one 128-bit state shared by all callers. Integers,
 * floats and points all draw from NextU32, so an added, dropped or reordered draw changes
 * everything that follows for a given seed. There is no locking, so concurrent callers would race
 * on the state.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace br {
namespace {
std::uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}   // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances seed by reference, so the two calls give different halves.
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    gState[0] = static_cast<std::uint32_t>(a);
    gState[1] = static_cast<std::uint32_t>(a >> 32);
    gState[2] = static_cast<std::uint32_t>(b);
    gState[3] = static_cast<std::uint32_t>(b >> 32);
    // From an all-zero state the generator would return zero forever.
    if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(gState[1] * 5, 7) * 9;
    // Taken before gState[1] changes below; the order of these steps defines the sequence.
    const std::uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales by the high half of the product instead of a modulo: with span 10, a draw of 2^31
    // gives 5, and the largest draw gives 9.
    return static_cast<int>(minInclusive +
                            static_cast<std::int64_t>((static_cast<std::uint64_t>(NextU32()) * span) >> 32));
}

// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

glm::vec2 Random::InsideUnitCircle() {
    // Rejection keeps the distribution uniform without trigonometry.
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}   // namespace br
