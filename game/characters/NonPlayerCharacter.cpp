#include "game/characters/NonPlayerCharacter.h"

#include <limits>

#include "game/characters/CharacterController.h"
#include "game/economy/UpgradeManager.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavAgent.h"
#include "platform/scene/SceneObject.h"

namespace br {

void NonPlayerCharacter::OnCreate() {
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) {
        _subscriptions += upgrades->SubscribeEvent(UpgradeType::Speed, [this](float v) {
            _upgradeSpeed = v;
            SetAdditionalSpeed();
        });
        _subscriptions += upgrades->SubscribeEvent(UpgradeType::Push, [this](float v) {
            if (character) character->SetAdditionalHitPower(v);
        });
    }
}

void NonPlayerCharacter::OnStart() {
    // The racer turns itself towards the agent's velocity.
    if (navMeshAgent) navMeshAgent->updateRotation = false;
}

void NonPlayerCharacter::OnFrame(float dt) {
    (void)dt;
    if (navMeshAgent && character) navMeshAgent->speed = character->speed();
}

void NonPlayerCharacter::Init(NewBrickPositionCallback onGetNewBrickPosition, BridgeStepCallback onGetBridgeStep,
                              NumberOfNewBricksCallback onGetNumberOfNewBricks) {
    _onGetNewBrickPosition = std::move(onGetNewBrickPosition);
    _onGetBridgeStep = std::move(onGetBridgeStep);
    _onGetNumberOfNewBricks = std::move(onGetNumberOfNewBricks);
    _knownStage = character ? character->stageNumber() : 0;
    _lastBridgeStep = nullptr;
    if (navMeshAgent) SetDestination(GetTarget());
    SetAdditionalSpeed();
}

void NonPlayerCharacter::SetDestination(Vec3 target) {
    navMeshAgent->SetDestination(target);
    _closestDistance = std::numeric_limits<float>::infinity();
    _noProgressTime = 0.0f;
}

void NonPlayerCharacter::SetAdditionalSpeed() {
    if (character) character->SetAdditionalSpeed(Random::Range(0.0f, 2.25f) + _upgradeSpeed);
}

int NonPlayerCharacter::GetNumberOfBrick() {
    if (!character || !_onGetNumberOfNewBricks) return 0;
    const int stage = character->stageNumber();
    const float n = static_cast<float>(_onGetNumberOfNewBricks(stage));
    switch (stage) {
    case 0: return static_cast<int>(Random::Range(0.3f * n, 0.8f * n));
    case 1: return static_cast<int>(Random::Range(0.5f * n, 0.8f * n));
    case 2: return static_cast<int>(Random::Range(0.7f * n, 0.9f * n));
    default: return static_cast<int>(n);
    }
}

Vec3 NonPlayerCharacter::GetTarget() {
    SceneObject& racer = character->Object();
    const int stage = character->stageNumber();
    const Vec3 position = racer.Position();
    SceneObject* step = _onGetBridgeStep ? _onGetBridgeStep(stage) : nullptr;
    SceneObject* brick = _onGetNewBrickPosition ? _onGetNewBrickPosition(stage, position) : nullptr;
    if (!step || character->numberOfBricks() == 0) _bridge = false;
    if (!step) brick = _onGetNewBrickPosition ? _onGetNewBrickPosition(stage + 1, position) : nullptr;
    const int wanted = GetNumberOfBrick();
    if (step && (character->numberOfBricks() >= wanted || _bridge)) {
        _bridge = true;
        _lastBridgeStep = step;
        return step->Position();
    }
    if (brick) return brick->Position();
    // Its bridge is complete and the stage above has no brick for it (the top stage's bridge
    // leads to the last stage, which has none): it walks on over the top of that bridge
    // rather than back towards the level's origin.
    if (!step)
        if (SceneObject* last = _lastBridgeStep.Get(); last && last->Parent() && last->Parent()->ChildCount() >= 2) {
            const SceneObject* steps = last->Parent();
            const Vec3 top = steps->Child(steps->ChildCount() - 1)->Position();
            const Vec3 below = steps->Child(steps->ChildCount() - 2)->Position();
            return top + (top - below) * 2.0f;
        }
    return racer.Forward();
}

void NonPlayerCharacter::OnPhysicsStep(float dt) {
    if (!navMeshAgent || !character || !navMeshAgent->IsOnNavMesh()) return;
    if (!character->CheckCanMove()) {
        navMeshAgent->isStopped = true;
        return;
    }
    CheckStuckCharacter(dt);
    // Being pushed back takes the agent off the crowd for a moment.
    if (!navMeshAgent->IsOnNavMesh()) return;
    navMeshAgent->isStopped = false;
    character->CheckAllCollision();
    character->SetAnimation(CharacterAnimationType::Walk);
    character->SetRotation(navMeshAgent->Velocity());
    const Vec3 position = character->Object().Position();
    // A target chosen on the stage it just left would lead it back down onto that stage's
    // bridge, whose steps kill a racer of another stage: it chooses again on arrival.
    const bool stageChanged = character->stageNumber() != _knownStage;
    _knownStage = character->stageNumber();
    // The crowd keeps agents apart, so two opponents after neighbouring bricks can come to rest
    // a little short of them: resting near the destination counts as having reached it.
    const float distance = math::Distance(navMeshAgent->Destination(), position);
    if (distance < kSettledDistance && glm::length(navMeshAgent->Velocity()) < kSettledSpeed)
        _settledTime += dt;
    else
        _settledTime = 0.0f;
    // Progress, not motion: an opponent that is pushed back and walks up again moves all the
    // time and still never arrives.
    if (distance < _closestDistance - kProgressMargin) {
        _closestDistance = distance;
        _noProgressTime = 0.0f;
    } else {
        _noProgressTime += dt;
    }
    if (stageChanged || distance < 0.1f || _settledTime > kSettledSeconds || _noProgressTime > kNoProgressSeconds ||
        (_bridge && character->numberOfBricks() == 0)) {
        _settledTime = 0.0f;
        SetDestination(GetTarget());
    }
}

void NonPlayerCharacter::CheckStuckCharacter(float dt) {
    SceneObject& racer = character->Object();
    const Vec3 position = racer.Position();
    const Vec3 moved = position - _previousCharacterPosition;
    if (glm::dot(moved, moved) < 1e-10f)
        _elapsedTimeStuck += dt;
    else
        _elapsedTimeStuck = 0.0f;
    if (_elapsedTimeStuck > _stuckTime) {
        navMeshAgent->SetEnabled(false);
        racer.SetPosition(position - racer.Forward());
        navMeshAgent->SetEnabled(true);
        _elapsedTimeStuck = 0.0f;
    }
    _previousCharacterPosition = racer.Position();
}

}   // namespace br
