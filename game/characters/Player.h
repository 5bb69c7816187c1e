#pragma once
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class CameraController;
class CharacterController;
class Joystick;

// Turns the joystick into the player's racer's movement, feeds it the Speed and Push
// upgrades, raises the camera as the column grows, and after a win walks the racer up the
// coin grounds on its own until its bricks run out.
class Player : public Component {
public:
    Joystick* joystick = nullptr;                   // set by the assembly
    CharacterController* character = nullptr;       // set by the assembly
    CameraController* cameraController = nullptr;   // set by the assembly
    Template upgradeParticlePrefab;                 // set by the assembly

    static constexpr float _additionalSpeed = 0.5f;

    // Turns the racer towards `direction` and, only when `checkAllCollision` is true,
    // advances it by speed × step time.
    void Move(Vec3 direction, bool checkAllCollision);

    bool goingToCoin() const { return _goingToCoin; }
    int numberOfBricksWhenGoingToCoin() const { return _numberOfBricksWhenGoingToCoin; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnPhysicsStep(float dt) override;

private:
    // The coin walk stops when it has not got this much further for this long.
    static constexpr float kCoinWalkHeadway = 0.05f;
    static constexpr float kCoinWalkPatience = 1.0f;
    // ... or when it has dropped this far below where it started.
    static constexpr float kCoinWalkDrop = 1.0f;
    static constexpr float kCoinRayLength = 0.1f;
    static constexpr float kCoinProbeRadius = 0.05f;

    void Reset();
    void InstantiateUpgradeParticle();
    void GoToCoin();
    void MoveToCoin();
    void StopGotToCoin(bool itsLast);

    float _previousYPosition = 0.0f;
    bool _goingToCoin = false;
    int _numberOfBricksWhenGoingToCoin = 0;
    // The walk's furthest point along +z and how long it has not gone past it.
    float _coinWalkFurthest = 0.0f;
    float _coinWalkStill = 0.0f;
    float _coinWalkStartY = 0.0f;
    std::vector<RaycastHit> _coinHits;   // reused every step of the walk
    Subscriptions _subscriptions;        // released with the component
};

}   // namespace br
