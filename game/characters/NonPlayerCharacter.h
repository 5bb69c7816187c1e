#pragma once
#include <functional>

#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace br {

class CharacterController;
class NavAgent;
class SceneObject;

// Drives an opponent's racer through its navigation agent: collect bricks of its colour up to
// a number drawn at each decision, then build its bridge, and on to the next stage.
class NonPlayerCharacter : public Component {
public:
    // A loose brick to go for on `stage`, near `position`; null for none.
    using NewBrickPositionCallback = std::function<SceneObject*(int stage, Vec3 position)>;
    // The next step of its bridge on `stage` to lay; null for none.
    using BridgeStepCallback = std::function<SceneObject*(int stage)>;
    // How many brick points of its colour `stage` has.
    using NumberOfNewBricksCallback = std::function<int(int stage)>;

    NavAgent* navMeshAgent = nullptr;           // set by the assembly
    CharacterController* character = nullptr;   // set by the assembly

    static constexpr float _stuckTime = 0.1f;
    // At rest (slower than kSettledSpeed) this close to its destination for this long, it
    // chooses again.
    static constexpr float kSettledDistance = 1.0f;
    static constexpr float kSettledSpeed = 0.2f;
    static constexpr float kSettledSeconds = 0.5f;
    // Coming no closer than this to its destination for this long, it chooses again: two
    // opponents pressing against each other for one brick keep walking (and are pushed back
    // and return) without ever getting there.
    static constexpr float kProgressMargin = 0.5f;
    static constexpr float kNoProgressSeconds = 2.0f;

    CharacterController* currentCharacter() const { return character; }

    // Called for every level after the racer's own Init and the navigation mesh build.
    void Init(NewBrickPositionCallback onGetNewBrickPosition, BridgeStepCallback onGetBridgeStep,
              NumberOfNewBricksCallback onGetNumberOfNewBricks);

    bool bridge() const { return _bridge; }
    float upgradeSpeed() const { return _upgradeSpeed; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnPhysicsStep(float dt) override;

    // Exposed for the tests: one target decision and one draw of the wanted count.
    Vec3 GetTarget();
    int GetNumberOfBrick();

private:
    void SetAdditionalSpeed();
    void CheckStuckCharacter(float dt);
    void SetDestination(Vec3 target);

    NewBrickPositionCallback _onGetNewBrickPosition;
    BridgeStepCallback _onGetBridgeStep;
    NumberOfNewBricksCallback _onGetNumberOfNewBricks;
    bool _bridge = false;
    float _elapsedTimeStuck = 0.0f;
    Vec3 _previousCharacterPosition{0.0f};
    float _upgradeSpeed = 0.0f;
    Ref<SceneObject> _lastBridgeStep;   // the last step it went to lay
    int _knownStage = 0;
    float _settledTime = 0.0f;
    float _closestDistance = 0.0f;   // nearest it came to the destination since it was set
    float _noProgressTime = 0.0f;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
