#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"

namespace br {

class ParticleEffect;

// One particle quad as the particle shader reads it.
struct ParticleInstance {
    Vec4 centre{0.0f};   // xyz position, w size
    Vec4 color{1.0f};
    Vec4 shape{0.0f};   // x: 0 round, 1 square; y: spin
};

// The looks of the particle effects by name ("hit", "dust", "upgrade", "confetti", anything
// else a small sparkle). A particle's path is a closed formula of the effect's time and a
// seed, so nothing is simulated or stored between frames and a paused game shows still
// particles.
class ParticleBuilder {
public:
    static constexpr int kMaxPerEffect = 48;

    // Appends the particles of `effect` playing at `origin` this frame.
    static void Build(const ParticleEffect& effect, const Vec3& origin, std::uint32_t seed,
                      std::vector<ParticleInstance>& out);
};

}   // namespace br
