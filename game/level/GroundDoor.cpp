/*
 * Fires the door's "Open" animator trigger when a collider whose object is tagged "Character"
 * enters.
 */
#include "game/level/GroundDoor.h"

#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"

namespace br {

void GroundDoor::OnTriggerBegin(Collider& other) {
    if (animator && other.Object().CompareTag("Character")) animator->SetTrigger("Open");
}

}   // namespace br
