/*
 * Each physics step takes one of two paths: while the racer can move, the stick steers it;
 * otherwise, once a win has started the coin walk, MoveToCoin drives it forward. Both check
 * collisions first and pass the result to Move, which turns the racer in either case but advances
 * it only if the way is clear. The coin walk begins in GoToCoin, 1.5 s after the win event, and
 * ends in StopGotToCoin, which shows the win panel.
 */
#include "game/characters/Player.h"

#include <cmath>

#include "game/bricks/BrickHolder.h"
#include "game/characters/CameraController.h"
#include "game/characters/CharacterController.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/level/CoinGround.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

void Player::OnCreate() {
    _coinHits.reserve(16);
    if (GameManager* gm = GameManager::Instance()) {
        _subscriptions += gm->SubscribeEvent(GameEventType::Reset, [this] { Reset(); });
        _subscriptions += gm->SubscribeEvent(GameEventType::LevelWon, [this] {
            if (DelayAction* delay = DelayAction::Instance()) delay->StartAction([this] { GoToCoin(); }, 1.5f);
        });
    }
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) {
        _subscriptions += upgrades->SubscribeEvent(UpgradeType::Speed, [this](float v) {
            if (character) character->SetAdditionalSpeed(_additionalSpeed + v);
        });
        _subscriptions += upgrades->SubscribeEvent(UpgradeType::Push, [this](float v) {
            if (character) character->SetAdditionalHitPower(v);
        });
    }
}

void Player::OnStart() {
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) {
        for (UpgradeType type : {UpgradeType::Amount, UpgradeType::Speed, UpgradeType::Push})
            _subscriptions += upgrades->SubscribeEvent(type, [this](float) { InstantiateUpgradeParticle(); });
    }
}

void Player::Reset() {
    // Lets go of the stick, so a drag held across the reset does not carry on steering.
    if (joystick) joystick->PointerUp();
}

void Player::InstantiateUpgradeParticle() {
    if (!upgradeParticlePrefab.Valid()) return;
    Scene& scene = GetScene();
    SceneObject& copy = upgradeParticlePrefab.Instantiate(scene, &Object());
    const ObjectId id = copy.Id();
    // Holds the id rather than a reference, because the copy is a child of this object and may be
    // gone before the second is up.
    CallLater(1.0f, [&scene, id] { scene.Destroy(scene.Resolve(id)); });
}

void Player::OnFrame(float dt) {
    (void)dt;
    if (!character || !cameraController) return;
    const int n = character->numberOfBricks();
    // The first ten bricks leave the camera alone; 14 bricks raise it by four slots.
    cameraController->SetHight(n <= 10 ? 0.0f : static_cast<float>(n - 10) * BrickHolder::kSlotSpacing);
}

void Player::Move(Vec3 direction, bool checkAllCollision) {
    if (!character) return;
    const Vec3 p = character->Object().Position();
    const float s = character->speed();
    // Dropping y keeps the racer upright when the direction points downhill. Turning even when
    // blocked lets the player steer away from an obstacle.
    character->SetRotation(Vec3(direction.x, 0.0f, direction.z));
    if (checkAllCollision) character->MovePosition(p + direction * s * GetScene().PhysicsStep());
}

void Player::OnPhysicsStep(float dt) {
    (void)dt;
    if (!character) return;
    if (character->CheckCanMove()) {
        // Runs before the stick is read, so a racer standing still is checked for collisions too.
        const bool ok = character->CheckAllCollision();
        const float h = joystick ? joystick->Horizontal() : 0.0f;
        const float v = joystick ? joystick->Vertical() : 0.0f;
        if (std::abs(h) <= 0.1f && std::abs(v) <= 0.1f) {
            character->SetAnimation(CharacterAnimationType::Idle);
            return;
        }
        const float y = character->Object().Position().y;
        const bool descending = (y - _previousYPosition) < -0.01f;
        // Going downhill adds a downward part to follow the slope. Full stick forward then becomes
        // (0, -0.71, 0.71) after normalising, while on the flat any tilt beyond the dead zone
        // gives full speed.
        Vec3 d(h, descending ? -1.0f : 0.0f, v);
        const float len = glm::length(d);
        d = len > 1e-5f ? d / len : Vec3(0.0f);
        Move(d, ok);
        character->SetAnimation(CharacterAnimationType::Walk);
        _previousYPosition = character->Object().Position().y;
    } else if (_goingToCoin) {
        MoveToCoin();
    }
}

void Player::GoToCoin() {
    _goingToCoin = true;
    // MoveToCoin needs the count at the start, as the bricks may be used up along the way.
    _numberOfBricksWhenGoingToCoin = character ? character->numberOfBricks() : 0;
    _coinWalkFurthest = character ? character->Object().Position().z : 0.0f;
    _coinWalkStartY = character ? character->Object().Position().y : 0.0f;
    _coinWalkStill = 0.0f;
}

void Player::MoveToCoin() {
    SceneObject& racer = character->Object();
    CoinGround* ground = nullptr;
    // Every collider within 0.1 ahead, and the one the feet are already in: a fast racer moves
    // more than 0.1 a step (more still stepping up a bridge), a ray that starts inside a ground
    // finds nothing, and the floor of the ground may be nearer than its tagged area.
    Physics::SphereCastAll(GetScene(), racer.Position(), kCoinProbeRadius, math::kForward, kCoinRayLength, _coinHits,
                           true, character->myCollider);
    for (const RaycastHit& hit : _coinHits)
        if (hit.object && hit.object->CompareTag("CoinGround")) {
            ground = hit.object->GetComponentInParent<CoinGround>();
            if (ground) break;
        }
    bool go = true;
    if (ground) {
        ground->ShowItems();
        // With no ground found, go stays true and the walk continues between grounds. On a ground
        // it ends when the bricks are gone or the ground is the last one.
        go = character->numberOfBricks() != 0 && !ground->itsLast();
    }
    if (go) {
        const int start = _numberOfBricksWhenGoingToCoin;
        // With no bricks left and no ground in reach, a start count that is a positive multiple of
        // 5 still walks on: 10 continues towards the next ground, 12 stops here.
        if (character->numberOfBricks() > 0 || (start > 0 && start % 5 == 0)) {
            const bool ok = character->CheckAllCollision();
            // A walk that cannot go on would never end: a step not ours ahead and no brick left
            // (bricks lost or gained on the way), or no headway for a while.
            const Vec3 at = character->Object().Position();
            const float z = at.z;
            // The mark moves only when beaten by more than 0.05, so slow progress adds up: at 0.02
            // a step, the third step passes it and clears the timer.
            if (z > _coinWalkFurthest + kCoinWalkHeadway) {
                _coinWalkFurthest = z;
                _coinWalkStill = 0.0f;
            } else {
                _coinWalkStill += GetScene().PhysicsStep();
            }
            // Off the staircase (it only climbs), a walk would fall for ever.
            const bool fell = at.y < _coinWalkStartY - kCoinWalkDrop;
            // A blocked step with bricks still in hand does not end the walk at once; it is left
            // to the patience timer.
            if ((!ok && character->numberOfBricks() == 0) || _coinWalkStill > kCoinWalkPatience || fell) {
                character->FallAllBricks();
                StopGotToCoin(false);
                return;
            }
            Move(math::kForward, ok);
            character->SetAnimation(CharacterAnimationType::Walk);
        } else {
            StopGotToCoin(false);
        }
    } else {
        character->FallAllBricks();
        // Reaching the last ground drops any bricks still carried and counts as a victory; running
        // out on an earlier one gives the sad pose.
        StopGotToCoin(ground && ground->itsLast());
    }
}

void Player::StopGotToCoin(bool itsLast) {
    // Clearing the flag keeps the next physics step out of MoveToCoin, so one walk asks for the
    // panel once.
    _goingToCoin = false;
    character->SetAnimation(itsLast ? CharacterAnimationType::Victory : CharacterAnimationType::SadIdle);
    if (GameManager* gm = GameManager::Instance()) gm->ShowLevelWonPanel();
}

}   // namespace br
