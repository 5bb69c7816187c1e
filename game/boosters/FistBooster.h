#pragma once
#include <vector>

#include "game/boosters/Booster.h"
#include "game/characters/ProbeRay.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Collision.h"

namespace br {

// Knocks down every racer the fist touches (the owner itself is immune while it is on).
class FistBooster : public Booster {
public:
    // Room for every collider a sweep can touch, so a race never grows the buffer.
    FistBooster() { _hits.reserve(64); }

    static constexpr float radius = 1.0f;
    ProbeRay ray;

    void Execute(Vec3 position, int colorNumber);

private:
    std::vector<RaycastHit> _hits;
};

}   // namespace br
