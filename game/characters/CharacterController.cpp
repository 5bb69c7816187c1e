/*
 * Keeps one racer's race state: what it stands on, what it carries, and whether it is knocked
 * down, in a scripted move or dead. CheckAllCollision probes downward first, which settles the
 * ground tag, stage and step index that the forward sweep, the speed and the animation then read.
 * Contacts come in separately through the collision and trigger callbacks and can start a
 * knock-down, a stand-up or a death. Init must run before the racer can move, because CheckCanMove
 * refuses without its callback. Reset puts the racer back to stage 0 and an empty ground tag.
 */
#include "game/characters/CharacterController.h"

#include <cmath>

#include "game/appearance/ColorChanger.h"
#include "game/appearance/ColorSelector.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/MagnetController.h"
#include "game/bricks/BrickHolder.h"
#include "game/bricks/NewBrick.h"
#include "game/characters/AgentLinkMover.h"
#include "game/characters/CharacterAnimationController.h"
#include "game/characters/CharacterSoundController.h"
#include "game/economy/ChestKey.h"
#include "game/level/BrickGate.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "game/level/SlideController.h"
#include "game/level/StageGround.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

namespace {

// A step of another stage, which kills a racer standing on or touching it. The top step of the
// bridge up to the racer's stage is not: it lies level with the floor it meets, so at that seam
// the ray finds either, and a racer standing there (stopped by the booster offer, say) is on
// its own stage.
bool ForeignStep(const BridgeStep& step, int stage) {
    if (step.stageNumber() == stage) return false;
    const SceneObject* steps = step.Object().Parent();
    // On a bridge of 12 steps with stage number 1, a racer of stage 2 is spared on index 11 alone;
    // on index 10 the step counts as foreign.
    return !(step.stageNumber() + 1 == stage && steps && step.stepIndex() + 1 == static_cast<int>(steps->ChildCount()));
}

template <class T> T* FindOn(SceneObject* object) { return object ? object->GetComponentInParent<T>() : nullptr; }

// Restarts a one-shot effect object: it hides itself when its effect ends.
void ShowEffect(SceneObject* effect) {
    if (!effect) return;
    // Switching off first gives a fresh activation even when the previous effect is still showing.
    effect->SetActive(false);
    effect->SetActive(true);
}

}   // namespace

void CharacterController::OnCreate() {
    _getBrick = [this](NewBrick& brick) { GetBrick(brick); };
    _hits.reserve(64);
    // Knock-downs, stand-ups, jumps and slides start during the race; their frames are made
    // now. Frames of a size are shared by every routine of that size, hence two of each.
    ReserveRoutineFrames(2, [this] { return HitIE(Vec3(0.0f), -1); });
    ReserveRoutineFrames(2, [this] { return StandUp(); });
    ReserveRoutineFrames(2, [this] { return parabolicMove.MoveIE(Object(), Vec3(0.0f), nullptr, nullptr, false); });
    ReserveRoutineFrames(2, [this] { return normalMove.MoveIE(Object(), Vec3(0.0f), 0.0f, nullptr, nullptr); });
}

void CharacterController::Init(int colorNumber, CharacterCallback onLastStage, CanMoveCallback onCanMove,
                               CharacterCallback onChangeStage, CharacterCallback onDeath,
                               RemoveBrickCallback onRemoveBrick, NeutralParentCallback getNeutralBrickParent,
                               bool isPlayer) {
    _onLastStage = std::move(onLastStage);
    _onCanMove = std::move(onCanMove);
    _onChangeStage = std::move(onChangeStage);
    _onDeath = std::move(onDeath);
    _isPlayer = isPlayer;
    if (brickHolder) {
        brickHolder->Init(
            [this, onRemoveBrick = std::move(onRemoveBrick)](bool fallAllBricks) {
                if (onRemoveBrick) onRemoveBrick(*this, fallAllBricks);
            },
            isPlayer,
            [this, getNeutralBrickParent = std::move(getNeutralBrickParent)]() -> SceneObject* {
                // The stage is read when the holder asks, not at Init, so the parent follows the
                // racer from stage to stage.
                return getNeutralBrickParent ? getNeutralBrickParent(_stageNumber) : nullptr;
            },
            colorNumber);
    }
    SetColorNumber(colorNumber);
    if (characterSoundController) characterSoundController->Init(isPlayer);
    if (boosterManager)
        boosterManager->Init([this](int n) {
            if (brickHolder) brickHolder->SetNumberOfBricks(numberOfBricks() + n);
        });
    // Taken after SetColorNumber, which initialises the selector with this racer's colour.
    material = colorSelector ? colorSelector->GetMaterial() : nullptr;
}

void CharacterController::EndScriptedMoves() {
    // A jump, slide or knock-down still running would carry the racer on from where the
    // level ended; the new placement must stick.
    StopAllRoutines();
    // The stopped routines never reach the lines that clear these flags. A leftover _moving would
    // refuse every later jump and slide, and a leftover _hitting would keep CheckCanMove false.
    _moving = false;
    _hitting = false;
    _standingUp = false;
    // HitIE makes the collider a trigger and a jump or slide makes the body kinematic, each
    // undoing it only at its end. Stopped midway, they leave both to be restored here.
    if (myCollider && myCollider->IsTrigger()) myCollider->SetTrigger(false);
    if (myRigidbody) {
        if (myRigidbody->IsKinematic()) myRigidbody->SetKinematic(false);
        myRigidbody->SetVelocity(Vec3(0.0f));
    }
}

void CharacterController::Reset() {
    // The agent stays off while the racer is moved to its start and is switched on last, once
    // position and state are settled.
    SetNavMeshAgent(false);
    EndScriptedMoves();
    SceneObject& self = Object();
    self.SetLocalTransform(Vec3(0.0f), math::kIdentity);
    // The body takes the world position, because the transform above was set relative to the
    // parent.
    if (myRigidbody) myRigidbody->SetPosition(self.Position());
    _stageNumber = 0;
    _targetY = 0.0f;
    _hitColorNumber = -1;
    // A racer that ended the last level high on a bridge would otherwise stay immune to
    // knock-downs on the next level's floor until it first stood on a step again.
    _currentBridgeStepIndex = 0;
    _knockDowns = 0;
    _knockedDownByOpponent = 0;
    _stepsLaid = 0;
    _characterBottom.clear();
    _isDead = false;
    if (boosterManager) boosterManager->Reset();
    // Must come after _isDead and the ground tag are cleared: a dead racer refuses idle, and an
    // old "Ladder" tag would turn it into the ladder pose.
    SetAnimation(CharacterAnimationType::Idle);
    if (brickHolder) brickHolder->ResetBrickHolder(false);
    SetNavMeshAgent(true);
}

// The agent is left off so that the racer keeps its place, and Reset switches it on again. Both
// end poses also show on a dead racer, since the filter in SetAnimation holds back only idle and
// walk.
void CharacterController::SetWinnerPosition(Vec3 position, bool isFirst) {
    SetNavMeshAgent(false);
    EndScriptedMoves();
    if (boosterManager) boosterManager->Reset();
    SceneObject& self = Object();
    self.SetPosition(position);
    if (myRigidbody) myRigidbody->SetPosition(position);
    self.SetRotation(math::Euler(0.0f, 180.0f, 0.0f));
    _characterBottom.clear();
    SetAnimation(isFirst ? CharacterAnimationType::Victory : CharacterAnimationType::SadIdle);
}

void CharacterController::AddBrick(int number) {
    if (brickHolder) brickHolder->SetNumberOfBricks(numberOfBricks() + number);
}

void CharacterController::FallAllBricks() {
    if (brickHolder) brickHolder->FallAllBricks();
}

void CharacterController::SetBooster(BoosterType boosterType) {
    if (boosterManager) boosterManager->SetBooster(boosterType);
}

void CharacterController::SetColorNumber(int colorNumber) {
    _colorNumber = colorNumber;
    if (colorSelector) colorSelector->Init(colorNumber);
}

bool CharacterController::CheckCanMove() const { return _onCanMove && _onCanMove() && !_hitting && !_isDead; }

void CharacterController::SetAnimation(CharacterAnimationType animationType) {
    // A driver asks for idle or walk in the same step in which the ground probe found a fatal
    // fall; the dead racer keeps its death pose until it is reset.
    if (_isDead && (animationType == CharacterAnimationType::Idle || animationType == CharacterAnimationType::Walk))
        return;
    if (characterAnimationController) characterAnimationController->SetAnimation(animationType, _characterBottom);
}

float CharacterController::speed() const {
    return (_characterBottom == "Slide" ? _slideSpeed : _speed) + _additionalSpeed;
}

int CharacterController::numberOfBricks() const { return brickHolder ? brickHolder->numberOfBricks() : 0; }

// Stage 2 with 37 bricks scores 237. A dead racer gets -1, below a living one with no bricks on
// stage 0.
int CharacterController::score() const { return _isDead ? -1 : 100 * _stageNumber + numberOfBricks(); }

void CharacterController::SetRotation(Vec3 direction) {
    SceneObject& self = Object();
    // At speed 4.75 and a step of 0.02 s, a unit direction puts this point 950 units out, so
    // adding the racer's own position bends the heading only a little.
    const Vec3 p = self.Position() + direction * speed() * 10000.0f * GetScene().PhysicsStep();
    if (glm::dot(p, p) < 1e-10f) return;
    const Quat q = math::LookRotation(p);
    // Only the turn about the vertical axis is kept; renormalised so it stays a rotation.
    const float len = std::sqrt(q.y * q.y + q.w * q.w);
    // Both parts vanish for a half turn about a horizontal axis, which leaves no heading to
    // normalise; the old rotation then stays.
    if (len < 1e-12f) return;
    self.SetRotation(Quat(q.w / len, 0.0f, q.y / len, 0.0f));
}

void CharacterController::MovePosition(Vec3 position) {
    if (myRigidbody) {
        const Vec3 v = myRigidbody->Velocity();
        // Sideways velocity left from before would add to the commanded move, while the vertical
        // part is kept so that falling goes on.
        myRigidbody->SetVelocity(Vec3(0.0f, v.y, 0.0f));
        myRigidbody->MovePosition(position);
    } else {
        Object().SetPosition(position);
    }
    // OnPhysicsStep holds the player at this height on bridges and ladders.
    _targetY = position.y;
}

bool CharacterController::CheckAllCollision() {
    CheckBottom();
    SceneObject& self = Object();
    const Vec3 position = self.Position();
    // Runs before the sweep, so a brick handed to _getBrick here can already pay for a step met
    // below.
    if (boosterManager) boosterManager->ExecuteAllBoosters(_getBrick, position, _colorNumber);

    const Vec3 forward = self.Forward();
    // With a radius of 0.2 the sphere's centre travels from 0.2 to 0.5 ahead of the racer, so its
    // front reaches 0.7.
    _ray.origin = position + forward / 5.0f;
    _ray.direction = forward;
    Physics::SphereCastAll(GetScene(), _ray.origin, _radius, _ray.direction, distance(), _hits, true, myCollider);

    for (const RaycastHit& hit : _hits) {
        SceneObject* object = hit.object;
        if (!object) continue;
        const std::string& tag = object->Tag();
        if (tag == "LastStage") {
            if (_onLastStage) _onLastStage(*this);
        } else if (tag == "ChestKey") {
            if (_isPlayer)
                if (ChestKey* key = FindOn<ChestKey>(object)) key->Reward();
        } else if (tag == "BrickGate") {
            if (BrickGate* gate = FindOn<BrickGate>(object)) GetBrickGate(*gate);
        } else if (tag == "NewBrick") {
            if (NewBrick* brick = FindOn<NewBrick>(object)) GetBrick(*brick);
        } else if (tag == "BridgeStep") {
            // The step the sphere already overlaps is the one the racer stands in; answering
            // for it first would hide the step ahead from the no-brick rule.
            if (hit.distance <= 0.0f) continue;
            BridgeStep* step = FindOn<BridgeStep>(object);
            if (!step) continue;
            if (step->stageNumber() != _stageNumber) return false;
            // A step already in the racer's colour costs nothing; any other colour takes one brick
            // and is repainted.
            if (step->colorNumber() == _colorNumber) continue;
            if (brickHolder && brickHolder->RemoveBrick(false)) {
                step->SetStep(_colorNumber);
                ++_stepsLaid;
                if (_isPlayer && characterSoundController) characterSoundController->PlayDropSound();
            } else {
                // Without a brick to pay, only a step no higher than the current one lets the
                // racer pass: from index 4, steps 3 and 4 are open and step 5 blocks. Either
                // answer ends the sweep, leaving later hits for the next probe.
                return _currentBridgeStepIndex >= step->stepIndex();
            }
        }
    }
    return true;
}

void CharacterController::GetBrick(NewBrick& brick) {
    const int number = brick.brickNumber();
    // Bricks numbered -1 can be taken by a racer of any colour.
    if (number != _colorNumber && number != -1) return;
    // Collected already this step (by the magnet or another racer): it is back in its pool.
    if (!brick.Object().ActiveInHierarchy()) return;
    // Read before Reset gives the brick up, because the holder is told where it lay.
    const Vec3 position = brick.Object().Position();
    brick.Reset();
    if (brickHolder) brickHolder->AddBrick(position);
    if (_isPlayer && characterSoundController) characterSoundController->PlayPickupSound();
}

void CharacterController::GetBrickGate(BrickGate& brickGate) {
    if (!brickGate.Object().ActiveInHierarchy()) return;
    const int before = numberOfBricks();
    int n = before;
    // The gate rewrites n in place. Going from 10 to 20 plays the gain sound, while a smaller or
    // equal count plays the other.
    brickGate.SetNewValue(n);
    if (characterSoundController) characterSoundController->PlayGateSound(before < n);
    if (brickHolder) brickHolder->SetNumberOfBricks(n);
}

void CharacterController::SetBoostersObject(bool value) {
    if (boosterManager) boosterManager->SetBoostersObject(value);
}

void CharacterController::CheckBottom() {
    SceneObject& self = Object();
    const Vec3 position = self.Position();
    RaycastHit hit;
    // The ray starts 0.25 above the racer's origin so that a floor level with it is still hit, and
    // its length of 1.25 reaches 1 unit below.
    if (!Physics::Raycast(GetScene(), position + Vec3(0.0f, 0.25f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 1.25f, hit,
                          myCollider) ||
        !hit.object) {
        SetBoostersObject(false);
        // FixedAnimationType turns idle and walk into Fall for this value, so a racer with nothing
        // beneath it is shown falling.
        _characterBottom = "Null";
        return;
    }
    SceneObject* object = hit.object;
    const std::string& tag = object->Tag();
    // These surfaces leave the last known ground in place, so passing over another racer, for
    // example, does not end a ladder pose.
    if (tag != "Untagged" && tag != "Character" && tag != "Bridge") _characterBottom = tag;

    if (tag == "Ground") {
        if (StageGround* ground = FindOn<StageGround>(object); ground && ground->stageNumber() != _stageNumber) {
            const int g = ground->stageNumber();
            // Arriving on a lower stage is fatal: from 2 to 1 kills, from 1 to 2 does not. Death
            // runs before the number changes, so its callbacks still see the stage the racer fell
            // from.
            if (g < _stageNumber) Death();
            _stageNumber = g;
            _currentBridgeStepIndex = 0;
            if (_onChangeStage) _onChangeStage(*this);
        }
    }
    if (tag == "BridgeStep") {
        if (BridgeStep* step = FindOn<BridgeStep>(object)) {
            _currentBridgeStepIndex = step->stepIndex();
            // Replaces the "BridgeStep" tag stored above, so the animation and the model's lean
            // can tell a ladder from a plain bridge.
            if (step->isLadder()) _characterBottom = "Ladder";
            if (ForeignStep(*step, _stageNumber)) Death();
        }
    }
    // The player is carried over pads by this class's own routines. For an opponent the pad only
    // sets how its link mover will cross and plays the sound.
    if (_isPlayer) {
        if (tag == "Trampoline" || tag == "Fan") {
            if (NavLink* link = FindOn<NavLink>(object))
                Jump(object->Position() + link->endPoint, _characterBottom == "Fan");
        } else if (tag == "Slide") {
            if (SlideController* slide = FindOn<SlideController>(object)) Slide(slide->endPosition());
        } else if (tag == "Magnet") {
            if (MagnetController* pad = FindOn<MagnetController>(object)) {
                BoosterManager* boosters = boosterManager;
                pad->Magnet([boosters] {
                    if (boosters) boosters->SetBooster(BoosterType::Magnet);
                });
            }
        }
    } else {
        if (tag == "Trampoline") {
            if (agentLinkMover) agentLinkMover->m_Method = OffMeshLinkMoveMethod::Parabola;
            if (characterSoundController) characterSoundController->PlayTrampolineSound();
        } else if (tag == "Fan") {
            if (agentLinkMover) agentLinkMover->m_Method = OffMeshLinkMoveMethod::SlowParabola;
            if (characterSoundController) characterSoundController->PlayFanSound();
        } else if (tag == "Slide") {
            if (SlideController* slide = FindOn<SlideController>(object))
                if (math::Distance(position, slide->endPosition()) > 4.0f && characterSoundController)
                    characterSoundController->PlaySlideSound();
        }
    }
    if (ColorChanger* changer = object->GetComponent<ColorChanger>()) changer->SetColor(material);
    if (tag != "DeathZone") SetBoostersObject(true);
}

void CharacterController::OnPhysicsStep(float dt) {
    (void)dt;
    SceneObject& self = Object();
    if (!_hitting) {
        // Clears sideways drift on every step, so a racer on its feet goes only where it is told;
        // the vertical speed is left to gravity. A kinematic body belongs to a jump or slide and
        // is left alone.
        if (myRigidbody && !myRigidbody->IsKinematic()) {
            const Vec3 v = myRigidbody->Velocity();
            myRigidbody->SetVelocity(Vec3(0.0f, v.y, 0.0f));
        }
        // On bridges and ladders the player stays at the height of its last commanded move.
        if ((_characterBottom == "Ladder" || _characterBottom == "BridgeStep") && _isPlayer) {
            const Vec3 p = self.Position();
            if (_targetY != p.y && _onCanMove && _onCanMove()) {
                if (myRigidbody) {
                    myRigidbody->SetVelocity(Vec3(0.0f));
                    myRigidbody->SetPosition(Vec3(p.x, _targetY, p.z));
                } else {
                    self.SetPosition(Vec3(p.x, _targetY, p.z));
                }
            }
        }
    } else if (!_standingUp && !_isDead) {
        // Flying off, the racer faces back along its flight. Only the turn about the vertical
        // axis is taken: the look along (-vx, height, -vz) would tip the upright body over by
        // as much as the stage is high and it would land, and stand up, lying on its side.
        const Vec3 v = myRigidbody ? myRigidbody->Velocity() : Vec3(0.0f);
        // The limit applies to the squared sideways speed. A racer flying straight up or down has
        // no direction to face back along, so it keeps its rotation.
        if (v.x * v.x + v.z * v.z >= 1e-10f) {
            const Quat q = math::LookRotation(Vec3(-v.x, self.Position().y, -v.z));
            const float len = std::sqrt(q.y * q.y + q.w * q.w);
            if (len > 1e-6f) self.SetRotation(Quat(q.w / len, 0.0f, q.y / len, 0.0f));
        }
    }
    if (localTransform) {
        // Only the model leans and shifts back on a ladder; the racer's own transform stays
        // upright. The lean is a world pose and has to be written again each step, and the
        // identity in the other branch removes it.
        if (_characterBottom == "Ladder") {
            const Vec3 p = self.Position();
            localTransform->SetRotation(math::Euler(45.0f, 0.0f, 0.0f));
            localTransform->SetPosition(Vec3(p.x, p.y, p.z - 0.5f));
        } else {
            localTransform->SetLocalTransform(Vec3(0.0f), math::kIdentity);
        }
    }
}

void CharacterController::OnCollisionBegin(const Collision& collision) {
    if (collision.other) HandleContact(*collision.other, collision.collider);
}

void CharacterController::OnTriggerBegin(Collider& other) {
    // Death zones and bridge steps are triggers in the layouts, so touching them arrives
    // here. Nothing else a trigger touches counts as a contact: a knocked-down racer stands
    // up only on something solid.
    SceneObject& object = other.Object();
    if (object.CompareTag("DeathZone")) Death();
    if (object.CompareTag("BridgeStep"))
        if (BridgeStep* step = FindOn<BridgeStep>(&object); step && ForeignStep(*step, _stageNumber)) Death();
}

void CharacterController::HandleContact(SceneObject& other, Collider* otherCollider) {
    const std::string& tag = other.Tag();
    if (tag == "DeathZone") Death();
    if (tag == "BridgeStep")
        if (BridgeStep* step = FindOn<BridgeStep>(&other); step && ForeignStep(*step, _stageNumber)) Death();
    // CheckAgent is true without an enabled agent, so only a racer whose active agent has lost the
    // mesh asks for a rebuild when it touches ground.
    if (otherCollider && otherCollider->Object().CompareTag("Ground") && !CheckAgent())
        if (Level* level = GetScene().FindComponent<Level>()) level->BuildNavMesh();
    if (tag == "Character") {
        // Each racer judges only itself: with 3 bricks against 8, the one holding 3 goes down, and
        // equal counts leave both standing. The return below also means that touching a racer does
        // not start a stand-up.
        if (CharacterController* c = FindOn<CharacterController>(&other); c && c != this)
            if (numberOfBricks() < c->numberOfBricks()) Hit(c->Object().Position(), c->colorNumber());
        return;
    }
    // This contact is what ends a knock-down: the thrown racer stays in _hitting until it meets
    // something solid that is not a racer.
    if (_hitting) StartRoutine(StandUp());
}

void CharacterController::Death() {
    // Set before the callback, so score() already gives -1 inside _onDeath, while the bricks are
    // still held until the line after it.
    _isDead = true;
    if (_onDeath) _onDeath(*this);
    if (brickHolder) brickHolder->FallAllBricks();
    SetAnimation(CharacterAnimationType::Death);
    SceneObject& self = Object();
    self.SetRotation(math::Euler(0.0f, math::EulerAngles(self.Rotation()).y, 0.0f));
    if (boosterManager) boosterManager->Reset();
    ShowEffect(groundHitObject);
    if (characterSoundController) characterSoundController->PlayFallSound();
}

Routine CharacterController::StandUp() {
    // Further contacts while the racer is getting up end here and do not restart the wait.
    if (_standingUp) co_return;
    _standingUp = true;
    SetAnimation(CharacterAnimationType::StandUp);
    ShowEffect(groundHitObject);
    if (characterSoundController) characterSoundController->PlayFallSound();
    // _hitting stays set through the wait, so the racer can neither move nor be knocked down again
    // until it is up.
    co_await WaitSeconds{0.75f};
    _hitting = false;
    SetNavMeshAgent(true);
    _standingUp = false;
}

bool CharacterController::RefusesHit() const {
    // The player is spared below 5 bricks, while opponents have no such minimum. Any racer past
    // step index 0 is spared too, and stays so until CheckBottom finds ground of another stage or
    // a step of index 0, or Reset runs.
    return (_isPlayer && numberOfBricks() < 5) || _hitting || _currentBridgeStepIndex > 0 ||
        (boosterManager && boosterManager->activeShield());
}

void CharacterController::Hit(Vec3 characterPosition, int colorNumber) {
    // The fist touches its own racer every step; a refused knock-down starts no routine.
    if (RefusesHit()) return;
    const Vec3 v = Object().Position() - characterPosition;
    const float len = glm::length(v);
    // Two racers on the same spot give no direction, and the zero vector then throws this one
    // straight up.
    const Vec3 direction = len > 1e-5f ? v / len : Vec3(0.0f);
    StartRoutine(HitIE(direction, colorNumber));
}

Routine CharacterController::HitIE(Vec3 direction, int hitColorNumber) {
    // Tested again where the state changes, so that two knock-downs started close together cannot
    // both count.
    if (RefusesHit()) co_return;
    _hitting = true;
    _hitColorNumber = hitColorNumber;
    ++_knockDowns;
    if (hitColorNumber >= 1) ++_knockedDownByOpponent;
    SetAnimation(CharacterAnimationType::Fall);
    // An active agent would steer against the throw; StandUp switches it on again.
    SetNavMeshAgent(false);
    if (brickHolder) brickHolder->FallAllBricks();
    ShowEffect(hitObject);
    SetBoostersObject(false);
    if (characterSoundController) characterSoundController->PlayHitSound();
    if (myCollider) myCollider->SetTrigger(true);
    const float p = hitPower();
    if (myRigidbody) myRigidbody->SetVelocity(Vec3(p * direction.x, 1.5f * p, p * direction.z));
    // With no added power p is 3: the racer leaves at 3 sideways and 4.5 upwards and stays a
    // trigger for 0.75 s. Solid contacts, and with them the stand-up, can come only after that.
    co_await WaitSeconds{0.25f * p};
    if (myCollider) myCollider->SetTrigger(false);
}

bool CharacterController::CheckAgent() const {
    if (!navMeshAgent || !navMeshAgent->Enabled()) return true;
    return navMeshAgent->IsOnNavMesh();
}

void CharacterController::SetNavMeshAgent(bool value) {
    if (navMeshAgent) navMeshAgent->SetEnabled(value);
}

void CharacterController::Jump(Vec3 targetPosition, bool isSlow) {
    // The pad can be probed again while the racer is in the air, and this keeps a second jump from
    // starting on top of the first.
    if (_moving) return;
    StartRoutine(parabolicMove.MoveIE(
        Object(), targetPosition,
        [this] {
            _moving = true;
            // A kinematic body ignores gravity and pushes, so physics does not disturb the path
            // MoveIE follows.
            if (myRigidbody) myRigidbody->SetKinematic(true);
            SetAnimation(CharacterAnimationType::Fall);
        },
        [this] {
            _moving = false;
            if (myRigidbody) myRigidbody->SetKinematic(false);
            // Idle is still corrected by the last probed ground. While that is the pad's own tag
            // the result is Fall, and the racer goes on falling until a probe finds the floor.
            SetAnimation(CharacterAnimationType::Idle);
        },
        isSlow));
    if (characterSoundController) {
        if (isSlow)
            characterSoundController->PlayFanSound();
        else
            characterSoundController->PlayTrampolineSound();
    }
}

void CharacterController::Slide(Vec3 targetPosition) {
    if (_moving) return;
    // Stored before the routine starts, because its start callback measures the remaining distance
    // from it.
    _slideTarget = targetPosition;
    // The callbacks hold only `this`, so they fit std::function without a heap block.
    StartRoutine(normalMove.MoveIE(
        Object(), targetPosition, _slideSpeed,
        [this] {
            _moving = true;
            if (myRigidbody) myRigidbody->SetKinematic(true);
            SetAnimation(CharacterAnimationType::Slide);
            if (math::Distance(Object().Position(), _slideTarget) > 4.0f && characterSoundController)
                characterSoundController->PlaySlideSound();
        },
        [this] {
            _moving = false;
            if (myRigidbody) myRigidbody->SetKinematic(false);
            SetAnimation(CharacterAnimationType::Idle);
        }));
}

}   // namespace br
