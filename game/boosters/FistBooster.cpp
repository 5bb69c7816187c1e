#include "game/boosters/FistBooster.h"

#include "game/characters/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"

namespace br {

void FistBooster::Execute(Vec3 position, int colorNumber) {
    SceneObject& self = Object();
    const Vec3 forward = self.Forward();
    ray.origin = self.Position() - forward;
    ray.direction = forward;
    Physics::SphereCastAll(GetScene(), ray.origin, radius, ray.direction, 1.0f, _hits, true);
    if (!_isActive) return;
    for (const RaycastHit& hit : _hits) {
        if (!hit.object || !hit.object->CompareTag("Character")) continue;
        if (CharacterController* c = hit.object->GetComponentInParent<CharacterController>()) c->Hit(position, colorNumber);
    }
}

} // namespace br
