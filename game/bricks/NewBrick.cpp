#include "game/bricks/NewBrick.h"

#include "game/bricks/Brick.h"
#include "game/flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"

namespace br {

void NewBrick::OnCreate() {
    if (GameManager* game = GameManager::Instance())
        _resetSubscription = game->SubscribeEvent(GameEventType::Reset, [this] { Reset(); });
}

void NewBrick::OnDestroy() {
    // A brick can go before the bus (a full pool destroys it, a level is destroyed with
    // bricks still on it); its listener must not outlive it.
    _resetSubscription.Release();
}

void NewBrick::Init(int number, bool isKinematic) {
    if (animator) animator->Play(kShowState);
    _brickNumber = number;
    if (brick) brick->SetColor(number);
    if (myRigidbody) myRigidbody->SetKinematic(isKinematic);
    if (myCollider) myCollider->SetTrigger(isKinematic);
}

bool NewBrick::Remove(int number) {
    if (number != _brickNumber && _brickNumber != -1) return false;
    Reset();
    return true;
}

void NewBrick::Reset() {
    SceneObject& object = Object();
    if (!object.ActiveSelf()) return;
    object.SetPositionAndRotation(Vec3(0.0f), math::kIdentity);
    object.SetActive(false);
    Release(*this);
}

}   // namespace br
