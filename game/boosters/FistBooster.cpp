/*
 * Sweeps a sphere through the fist and calls Hit on the CharacterController found for each touched
 * collider tagged Character. The probe ray is updated even while the fist is off.
 */
#include "game/boosters/FistBooster.h"

#include "game/characters/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"

namespace br {

void FistBooster::Execute(Vec3 position, int colorNumber) {
    SceneObject& self = Object();
    const Vec3 forward = self.Forward();
    // Starts one step behind, so the sweep ends centred on the fist.
    ray.origin = self.Position() - forward;
    ray.direction = forward;
    // What a fist that is off touches changes nothing: no sweep for it.
    if (!_isActive) return;
    Physics::SphereCastAll(GetScene(), ray.origin, radius, ray.direction, 1.0f, _hits, true);
    for (const RaycastHit& hit : _hits) {
        if (!hit.object || !hit.object->CompareTag("Character")) continue;
        if (CharacterController* c = hit.object->GetComponentInParent<CharacterController>())
            c->Hit(position, colorNumber);
    }
}

}   // namespace br
