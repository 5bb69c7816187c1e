#include "game/boosters/MagnetBooster.h"

#include "game/bricks/NewBrick.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"

namespace br {

void MagnetBooster::SetBooster(bool value) {
    // Strength comes from the state before this call: a magnet granted on top of one is strong.
    const bool wasOn = _isActive;
    radius = wasOn ? kStrongRadius : kNormalRadius;
    for (SceneObject* t : scaleTransforms)
        if (t) t->SetLocalScale(wasOn ? Vec3(2.0f) : Vec3(1.0f));
    if (magnetObject2) magnetObject2->SetActive(wasOn);
    Booster::SetBooster(value);
}

void MagnetBooster::Execute(const std::function<void(NewBrick&)>& getBrick) {
    SceneObject& self = Object();
    const Vec3 forward = self.Forward();
    ray.origin = self.Position() - forward;
    ray.direction = forward;
    // A magnet that is off, or with nowhere to send bricks, attracts nothing: no sweep for it.
    if (!_isActive || !getBrick) return;
    Physics::SphereCastAll(GetScene(), ray.origin, radius, ray.direction, 1.0f, _hits, true);
    for (const RaycastHit& hit : _hits) {
        if (!hit.object || !hit.object->CompareTag("NewBrick")) continue;
        if (NewBrick* brick = hit.object->GetComponentInParent<NewBrick>()) getBrick(*brick);
    }
}

}   // namespace br
