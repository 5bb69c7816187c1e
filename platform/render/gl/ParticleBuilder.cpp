/*
 * Computes the quads of a particle effect for one moment, straight from the effect's time, its
 * name and a seed. LookOf turns the name into a set of constants, and Unit supplies repeatable
 * random numbers that vary each particle around them. Build combines the two into position, size,
 * colour and spin and appends the result, keeping no state between calls.
 */
#include "platform/render/gl/ParticleBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/ParticleEffect.h"

namespace br {
namespace {

// A tiny hash so particle i of an effect always gets the same numbers.
float Unit(std::uint32_t seed, std::uint32_t i, std::uint32_t k) {
    // `k` picks an independent number for the same particle. Build uses 1 to 7, one per property,
    // so reusing a number would tie two properties together.
    std::uint32_t h = seed ^ (i * 0x9E3779B9u) ^ (k * 0x85EBCA6Bu);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeps 24 bits because a float holds integers of that size exactly. The result runs from 0 to
    // 1, both ends included.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// The constants that tell one effect from another; Build varies speed, size and start around them
// per particle.
struct Look {
    int count;
    float speed;
    float up;   // extra upward speed
    float gravity;
    float size;
    bool square;
    bool rainbow;
    float spread;   // how far from the origin particles start
};

Look LookOf(const std::string& name) {
    if (name == "hit") return {18, 4.5f, 1.5f, -9.0f, 0.16f, false, false, 0.2f};
    if (name == "dust") return {14, 1.6f, 0.4f, -1.0f, 0.22f, false, false, 0.35f};
    if (name == "upgrade") return {28, 1.2f, 3.0f, 0.5f, 0.14f, false, false, 0.6f};
    if (name == "confetti") return {ParticleBuilder::kMaxPerEffect, 3.5f, 6.5f, -6.0f, 0.14f, true, true, 0.4f};
    return {10, 1.5f, 1.0f, -2.0f, 0.1f, false, false, 0.2f};
}

constexpr Vec4 kRainbow[6] = {{1.0f, 0.25f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.15f, 1.0f},  {0.3f, 0.85f, 0.35f, 1.0f},
                              {0.25f, 0.6f, 1.0f, 1.0f}, {0.75f, 0.35f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f}};

}   // namespace

void ParticleBuilder::Build(const ParticleEffect& effect, const Vec3& origin, std::uint32_t seed,
                            std::vector<ParticleInstance>& out) {
    const Look look = LookOf(effect.effect);
    // Keeps the divisions and fmod below defined for a duration of zero or less.
    const float duration = std::max(effect.duration, 1e-3f);
    const float run = std::clamp(effect.Time() / duration, 0.0f, 1.0f);
    for (int i = 0; i < look.count; ++i) {
        const auto u = static_cast<std::uint32_t>(i);
        // Looping effects stagger their particles over the run, so the stream never stops.
        float t = effect.loop ? std::fmod(effect.Time() + Unit(seed, u, 7) * duration, duration) : effect.Time();
        // With duration 2, time 1.5 and a random 0.5, a looping particle is at fmod(2.5, 2) = 0.5,
        // a quarter through its life. Particles of a one-shot effect share `run`, which stays at 1
        // after the end.
        const float life = effect.loop ? t / duration : run;
        const float yaw = Unit(seed, u, 1) * 6.2831853f;
        // 0.2 to 1.4 radians above the horizontal, so every particle starts out upwards.
        const float pitch = Unit(seed, u, 2) * 1.2f + 0.2f;
        const float speed = look.speed * (0.5f + Unit(seed, u, 3));
        const Vec3 dir(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
        const Vec3 start = origin + Vec3(std::cos(yaw), 0.0f, std::sin(yaw)) * (look.spread * Unit(seed, u, 4));
        // Speed falls off with time, as through air, so bursts slow down instead of flying off.
        const float travel = (1.0f - std::exp(-2.5f * t)) / 2.5f;
        // `travel` levels off at 0.4 while the gravity term grows with the square of time, so
        // gravity wins in the end. For "hit" at t = 1, `up` adds about 0.55 and gravity takes away
        // 1.35.
        Vec3 p = start + dir * speed * travel + Vec3(0.0f, look.up * travel + 0.5f * look.gravity * t * t * 0.3f, 0.0f);
        ParticleInstance inst;
        // A particle shrinks to 40 percent of its size over its life, from a start between 0.7 and
        // 1.3 times the look's size.
        inst.centre = Vec4(p, look.size * (1.0f - 0.6f * life) * (0.7f + 0.6f * Unit(seed, u, 5)));
        Vec4 c = look.rainbow ? kRainbow[i % 6] : effect.color.ToVec4();
        if (!look.rainbow && effect.effect == "dust") c = Vec4(Vec3(c) * 0.6f + Vec3(0.35f), c.a);
        // Fades late: three quarters of the opacity is left at half life, and none at the end.
        c.a *= 1.0f - life * life;
        inst.color = c;
        inst.shape = Vec4(look.square ? 1.0f : 0.0f, t * (2.0f + 6.0f * Unit(seed, u, 6)), 0.0f, 0.0f);
        out.push_back(inst);
    }
}

}   // namespace br
