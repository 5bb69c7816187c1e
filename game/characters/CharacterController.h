#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/CharacterAnimationType.h"
#include "game/characters/NormalMove.h"
#include "game/characters/ParabolicMove.h"
#include "game/characters/ProbeRay.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

namespace br {

class AgentLinkMover;
class BoosterManager;
class BrickGate;
class BrickHolder;
class CharacterAnimationController;
class CharacterSoundController;
class Collider;
class ColorSelector;
class Material;
class NavAgent;
class NewBrick;
class Rigidbody;
class SceneObject;
enum class BoosterType : std::int32_t;

// The component every racer carries, player and opponents alike. It owns the racer's race
// state, moves its body and, each physics step its driver allows, probes the ground below and
// the space ahead: bricks, gates, bridge steps, keys and the last stage's edge. The driver
// (Player or NonPlayerCharacter) decides where to go.
class CharacterController : public Component {
public:
    using CharacterCallback = std::function<void(CharacterController&)>;
    using CanMoveCallback = std::function<bool()>;
    using RemoveBrickCallback = std::function<void(CharacterController&, bool)>;
    using NeutralParentCallback = std::function<SceneObject*(int stage)>;

    // Editor references (never assigned at run time after assembly).
    SceneObject* localTransform = nullptr;   // the model, posed differently on ladders
    ColorSelector* colorSelector = nullptr;
    CharacterSoundController* characterSoundController = nullptr;
    BrickHolder* brickHolder = nullptr;
    CharacterAnimationController* characterAnimationController = nullptr;
    Rigidbody* myRigidbody = nullptr;
    Collider* myCollider = nullptr;
    BoosterManager* boosterManager = nullptr;
    SceneObject* groundHitObject = nullptr;     // effect of a landing or a death
    SceneObject* hitObject = nullptr;           // effect of a knock-down
    NavAgent* navMeshAgent = nullptr;           // opponents only
    AgentLinkMover* agentLinkMover = nullptr;   // opponents only

    // The material of the racer's colour slot, taken at Init; read for the podium.
    std::shared_ptr<Material> material;

    ParabolicMove parabolicMove;
    NormalMove normalMove;

    // Called by LevelManager once per level.
    void Init(int colorNumber, CharacterCallback onLastStage, CanMoveCallback onCanMove,
              CharacterCallback onChangeStage, CharacterCallback onDeath, RemoveBrickCallback onRemoveBrick,
              NeutralParentCallback getNeutralBrickParent, bool isPlayer);
    void Reset();
    void SetWinnerPosition(Vec3 position, bool isFirst);
    void AddBrick(int number);
    void FallAllBricks();
    void SetBooster(BoosterType boosterType);

    // Called by the drivers and siblings.
    void SetColorNumber(int colorNumber);
    void SetAdditionalSpeed(float value) { _additionalSpeed = value; }
    void SetAdditionalHitPower(float value) { _additionalHitPower = value; }
    bool CheckCanMove() const;
    void SetAnimation(CharacterAnimationType animationType);
    // Turns about the vertical axis to face `direction`.
    void SetRotation(Vec3 direction);
    // Moves the body to `position` in the next physics update.
    void MovePosition(Vec3 position);
    // The forward probe: ground below, boosters, then the sweep ahead. False when the racer
    // may not advance (a foreign bridge, or a higher unpaid step without bricks).
    bool CheckAllCollision();
    // Knocks this racer down, away from `characterPosition`, for the racer of `colorNumber`.
    void Hit(Vec3 characterPosition, int colorNumber);
    // True without an enabled agent; otherwise whether the agent stands on the mesh.
    bool CheckAgent() const;

    // Read-only state.
    float speed() const;
    int colorNumber() const { return _colorNumber; }
    int stageNumber() const { return _stageNumber; }
    bool isPlayer() const { return _isPlayer; }
    bool isDead() const { return _isDead; }
    int hitColorNumber() const { return _hitColorNumber; }
    int numberOfBricks() const;
    int score() const;
    const std::string& characterBottom() const { return _characterBottom; }
    int currentBridgeStepIndex() const { return _currentBridgeStepIndex; }
    // Since the last Reset: how often this racer was knocked down, how often of those by a
    // computer opponent (slots 1 to 3), and how many bridge steps it laid.
    int knockDowns() const { return _knockDowns; }
    int knockedDownByOpponent() const { return _knockedDownByOpponent; }
    int stepsLaid() const { return _stepsLaid; }
    bool hitting() const { return _hitting; }
    bool standingUp() const { return _standingUp; }
    bool moving() const { return _moving; }
    float targetY() const { return _targetY; }
    float hitPower() const { return _additionalHitPower + 3.0f; }
    float additionalSpeed() const { return _additionalSpeed; }
    const ProbeRay& ray() const { return _ray; }
    float radius() const { return _radius; }
    float distance() const { return _radius + 0.5f * _radius; }

    void OnCreate() override;
    void OnPhysicsStep(float dt) override;
    void OnCollisionBegin(const Collision& collision) override;
    void OnTriggerBegin(Collider& other) override;

private:
    void CheckBottom();
    void GetBrick(NewBrick& brick);
    void GetBrickGate(BrickGate& brickGate);
    void SetNavMeshAgent(bool value);
    void HandleContact(SceneObject& other, Collider* otherCollider);
    void EndScriptedMoves();
    void Death();
    Routine StandUp();
    Routine HitIE(Vec3 direction, int hitColorNumber);
    bool RefusesHit() const;
    void Jump(Vec3 targetPosition, bool isSlow);
    void Slide(Vec3 targetPosition);
    void SetBoostersObject(bool value);

    float _speed = 4.75f;
    float _slideSpeed = 12.0f;
    Vec3 _slideTarget{0.0f};   // where the slide under way ends (its start reads it)
    float _additionalSpeed = 0.0f;
    ProbeRay _ray;
    float _radius = 0.2f;
    float _additionalHitPower = 0.0f;
    int _colorNumber = 0;
    int _stageNumber = 0;
    CanMoveCallback _onCanMove;
    CharacterCallback _onLastStage;
    CharacterCallback _onChangeStage;
    CharacterCallback _onDeath;
    int _currentBridgeStepIndex = 0;
    bool _hitting = false;
    bool _standingUp = false;
    bool _moving = false;
    bool _isPlayer = false;
    bool _isDead = false;
    std::string _characterBottom;
    float _targetY = 0.0f;
    int _hitColorNumber = -1;
    int _knockDowns = 0;
    int _knockedDownByOpponent = 0;
    int _stepsLaid = 0;

    // Reused by every probe so a running race allocates nothing per step.
    std::function<void(NewBrick&)> _getBrick;
    std::vector<RaycastHit> _hits;
};

}   // namespace br
