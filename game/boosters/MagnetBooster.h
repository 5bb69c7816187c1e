#pragma once
#include <functional>
#include <vector>

#include "game/boosters/Booster.h"
#include "game/characters/ProbeRay.h"
#include "platform/physics/Collision.h"

namespace br {

class NewBrick;
class SceneObject;

// Pulls in loose bricks around the racer. A second magnet while one is on makes it strong:
// twice the look and twice the reach.
class MagnetBooster : public Booster {
public:
    // Room for every collider a sweep can touch, so a race never grows the buffer.
    MagnetBooster() { _hits.reserve(64); }

    static constexpr float kNormalRadius = 1.5f;
    static constexpr float kStrongRadius = 3.0f;

    std::vector<SceneObject*> scaleTransforms;   // set by the assembly
    SceneObject* magnetObject2 = nullptr;        // set by the assembly: shown only when strong
    float radius = kNormalRadius;
    ProbeRay ray;

    void SetBooster(bool value) override;
    // Sweeps around the magnet and hands every loose brick found to getBrick (while on).
    void Execute(const std::function<void(NewBrick&)>& getBrick);

private:
    std::vector<RaycastHit> _hits;
};

}   // namespace br
