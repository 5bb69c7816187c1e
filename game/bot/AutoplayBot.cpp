#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "game/bricks/NewBrick.h"
#include "game/characters/CharacterController.h"
#include "game/flow/PanelManager.h"
#include "game/level/BrickGate.h"
#include "game/level/BrickGateManager.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "platform/input/Joystick.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace br {
namespace {

constexpr float kCornerReached = 0.35f;
constexpr float kSnapDistance = 3.0f;
constexpr float kTargetMoved = 0.5f;
constexpr float kUnstickSeconds = 0.4f;
constexpr std::size_t kMaxCorners = 256;
constexpr std::size_t kTaggedRoom = 64;   // pads of one kind a tag search may find
// Within this of a bridge's line counts as on it (bridges stand further apart than twice this).
constexpr float kOnBridge = 0.8f;
// Where the walk up a bridge starts: this far before its first step, on the floor.
constexpr float kBridgeApproach = 0.8f;
// Kept between a racer's centre and a launch pad's box it passes, and how far out it goes
// round one.
constexpr float kPadClearance = 0.35f;
constexpr float kPadDetour = 0.4f;
// The longest detour (in metres walked, there and on to the bridge) worth one more brick
// once some are carried: the far side of a floor is worth it, a side island is not.
constexpr float kWorthADetour = 40.0f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Situations the bot reacts to, in priority order.
enum Situation : int { kNothing, kRouletteOpen, kDismiss, kHome, kLevelWon, kGameOver };

}   // namespace

void AutoplayBot::OnCreate() {
    _corners.reserve(kMaxCorners);
    _scratch.reserve(kMaxCorners);
    _tagged.reserve(kTaggedRoom);
    if (!levelManager) return;
    _subscription = levelManager->onCharactersInit.Subscribe([this] {
        _queries = levelManager->QueriesFor(0);
        _goal = Goal::Idle;
        _targetId = ObjectId{};
        _stage = -1;
        _corners.clear();
        _corner = 0;
        _paidOfferTried = false;
        _stuckTime = 0.0f;
        _unstickTime = 0.0f;
    });
}

// ---- buttons --------------------------------------------------------------------------------

bool AutoplayBot::Press(UiButton* button) { return button && button->Click(); }

void AutoplayBot::OnFrame(float dt) { PressButtons(dt); }

void AutoplayBot::PressButtons(float dt) {
    if (!levelManager) return;
    const SceneObject* panel = panelManager ? panelManager->currentPanel() : nullptr;
    int situation = kNothing;
    UiButton* dismiss = nullptr;
    for (UiButton* b : dismissButtons)
        if (b && b->CanBeClicked()) dismiss = b;
    if (roulettePanel && roulettePanel->ActiveInHierarchy())
        situation = kRouletteOpen;
    else if (dismiss)
        situation = kDismiss;
    else if (panelManager && panel == panelManager->homePanel)
        situation = kHome;
    else if (panelManager && panel == panelManager->levelWonPanel)
        situation = kLevelWon;
    else if (panelManager && panel == panelManager->gameOverPanel)
        situation = kGameOver;

    if (situation != _situation) {
        _situation = situation;
        _panelTime = 0.0f;
    }
    // Game time: while an ad covers the game nothing on it can be pressed.
    _panelTime += dt;
    if (_panelTime < kReactionSeconds) return;

    switch (situation) {
    case kRouletteOpen: {
        // The level label says whether the offer is free (levels below 5).
        const bool free = levelManager->levelNumber() < LevelManager::kFirstLevelWithPaidBooster;
        if (free) {
            Press(rouletteRewardButton);
        } else if (!_paidOfferTried) {
            if (Press(rouletteRewardButton)) _paidOfferTried = true;
        } else if (_panelTime >= kPaidOfferPatience) {
            Press(rouletteLoseItButton);
        }
        break;
    }
    case kDismiss: Press(dismiss); break;
    case kHome:
        if (levelManager->charactersReady() && levelManager->race().playTime < 0.0) Press(playButton);
        break;
    case kLevelWon:
        if (continueAfterRace) Press(coinButton);
        break;
    case kGameOver:
        if (continueAfterRace && _panelTime >= 2.0f * kReactionSeconds) Press(loadLevelButton);
        break;
    default: break;
    }
}

// ---- steering -------------------------------------------------------------------------------

void AutoplayBot::Release() {
    if (joystick && joystick->IsScripted()) joystick->SetScriptedInput(Vec2(0.0f));
}

bool AutoplayBot::StillValid(const SceneObject* object) const {
    return object && object->ActiveInHierarchy() && math::Distance(object->Position(), _targetPosition) < kTargetMoved;
}

SceneObject* AutoplayBot::BestGate(Vec3 position, int bricks) {
    Level* level = levelManager->currentLevel();
    if (!level || !level->brickGateManager || bricks <= 0) return nullptr;
    if (!_nav) _nav = GetScene().GetSystem<NavWorld>();
    SceneObject* best = nullptr;
    float bestWorth = 0.0f;
    for (BrickGate* gate : level->brickGateManager->brickGates()) {
        if (!gate || !gate->Object().ActiveInHierarchy()) continue;
        const Vec3 at = gate->Object().Position();
        // Only gates on the floor we stand on.
        if (std::abs(at.y - position.y) > 0.6f) continue;
        int after = bricks;
        switch (gate->typeOfOperation()) {
        case TypeOfOperation::Addition: after = bricks + gate->number(); break;
        case TypeOfOperation::Subtraction: after = bricks - gate->number(); break;
        case TypeOfOperation::Multiplication: after = bricks * gate->number(); break;
        case TypeOfOperation::Division: after = gate->number() != 0 ? bricks / gate->number() : bricks; break;
        }
        const int gain = after - bricks;
        if (gain < 3) continue;
        if (_nav && _nav->HasMesh() &&
            _nav->CalculatePath(position, at, _corners, kSnapDistance) != NavPathStatus::Complete)
            continue;
        // A few seconds of walking are worth about a brick.
        const float worth = static_cast<float>(gain) - 0.3f * math::Distance(Flat(at), Flat(position));
        if (worth > bestWorth) {
            bestWorth = worth;
            best = &gate->Object();
        }
    }
    _corners.clear();   // the plan is made again for the chosen target
    return best;
}

int AutoplayBot::RemainingSteps(const SceneObject& step) const {
    const SceneObject* steps = step.Parent();
    if (!steps) return 1;
    int remaining = 0;
    const int colour = character->colorNumber();
    for (std::size_t i = static_cast<std::size_t>(std::max(0, step.SiblingIndex())); i < steps->ChildCount(); ++i)
        if (const BridgeStep* s = steps->Child(i)->GetComponent<BridgeStep>(); s && s->colorNumber() != colour)
            ++remaining;
    return std::max(1, remaining);
}

SceneObject* AutoplayBot::FindPad(Vec3 position) {
    Level* level = levelManager->currentLevel();
    if (!level) return nullptr;
    if (!_nav) _nav = GetScene().GetSystem<NavWorld>();
    SceneObject* best = nullptr;
    float bestDistance = 15.0f;
    // Once per stage: the search walks the scene.
    GetScene().FindObjectsWithTag("Magnet", _tagged);
    for (SceneObject* pad : _tagged) {
        if (!pad->ActiveInHierarchy() || !pad->IsChildOf(level->Object())) continue;
        const Vec3 at = pad->Position();
        if (std::abs(at.y - position.y) > 0.6f) continue;
        const float d = math::Distance(Flat(at), Flat(position));
        if (d >= bestDistance) continue;
        if (_nav && _nav->HasMesh() &&
            _nav->CalculatePath(position, at, _corners, kSnapDistance) != NavPathStatus::Complete)
            continue;
        bestDistance = d;
        best = pad;
    }
    _corners.clear();
    return best;
}

bool AutoplayBot::GivenUp(ObjectId id) const {
    const double now = GetScene().Time();
    for (const GivenUpEntry& e : _givenUp)
        if (e.id == id && e.until > now) return true;
    return false;
}

SceneObject* AutoplayBot::AskBrick(int stage, Vec3 position, const Vec3* foot, float* detour) {
    if (!_queries.newBrickPosition) return nullptr;
    // The question answers one of the two nearest to the point asked about, at random. Asked
    // about where we stand, about the bridge's foot and about the bricks it names, it shows
    // most of the bricks we could take; of those we take the one that makes the shortest
    // way there and on towards the bridge, so each round ends near the bridge.
    std::array<SceneObject*, 16> found{};
    std::size_t count = 0;
    auto ask = [&](Vec3 around) {
        for (int attempt = 0; attempt < 2 && count < found.size(); ++attempt) {
            SceneObject* brick = _queries.newBrickPosition(stage, around);
            if (!brick || GivenUp(brick->Id())) continue;
            if (std::find(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count), brick) ==
                found.begin() + static_cast<std::ptrdiff_t>(count))
                found[count++] = brick;
        }
    };
    ask(position);
    if (foot) ask(*foot);
    for (std::size_t i = 0; i < count && i < 6; ++i) ask(found[i]->Position());

    SceneObject* best = nullptr;
    float bestCost = 0.0f;
    float bestThere = 0.0f;
    float bestOn = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 at = found[i]->Position();
        const float there = PathLength(position, at);
        const float on = foot ? PathLength(at, *foot) : 0.0f;
        const float cost = there + 0.5f * on;
        if (!best || cost < bestCost) {
            best = found[i];
            bestCost = cost;
            bestThere = there;
            bestOn = on;
        }
    }
    if (detour && best && foot) *detour = bestThere + bestOn - PathLength(position, *foot);
    return best;
}

bool AutoplayBot::ChooseTarget(Vec3 position, Vec3& target) {
    const int stage = character->stageNumber();
    const int bricks = character->numberOfBricks();
    SceneObject* step = _queries.bridgeStep ? _queries.bridgeStep(stage) : nullptr;
    SceneObject* current = _targetId.Valid() ? GetScene().Resolve(_targetId) : nullptr;

    if (!step) {
        // The bridge is all ours: on up, to a brick of the next stage, or past the top step.
        if (_goal != Goal::Climb) {
            _goal = Goal::Climb;
            current = nullptr;
        }
        if (!StillValid(current)) {
            SceneObject* next = AskBrick(stage + 1, position);
            if (next) {
                _targetId = next->Id();
                _targetPosition = next->Position();
            } else {
                _targetId = ObjectId{};
                _targetPosition = position + _climbDirection * 3.0f;
            }
        }
        target = _targetPosition;
        return true;
    }

    // A magnet pad close by on this floor first: bricks come to us then.
    if (!_padChecked) {
        _padChecked = true;
        if (SceneObject* pad = FindPad(position)) {
            _goal = Goal::Pad;
            _padId = pad->Id();
            _targetTime = 0.0f;
        }
    }
    if (_goal == Goal::Pad) {
        SceneObject* pad = _padId.Valid() ? GetScene().Resolve(_padId) : nullptr;
        if (pad && pad->ActiveInHierarchy() && _targetTime < kBrickPatience) {
            target = pad->Position();
            return true;
        }
        _goal = Goal::Idle;
        _padId = ObjectId{};
    }

    // As many as the bricks of our colour here, or as the bridge still needs.
    const int points = std::max(1, _queries.numberOfNewBricks ? _queries.numberOfNewBricks(stage) : 1);
    const int wanted = std::min(points, RemainingSteps(*step));
    const bool building = (_goal == Goal::Bridge || _goal == Goal::Gate) && bricks > 0;
    if (bricks >= wanted || building) {
        // On the way to the bridge, through a gate that pays, while it stands.
        if (_goal == Goal::Gate) {
            SceneObject* gate = _gateId.Valid() ? GetScene().Resolve(_gateId) : nullptr;
            if (gate && gate->ActiveInHierarchy()) {
                target = gate->Position();
                return true;
            }
            _gateId = ObjectId{};
        } else if (_goal != Goal::Bridge && !_gateChecked) {
            _gateChecked = true;
            if (SceneObject* gate = BestGate(position, bricks)) {
                _goal = Goal::Gate;
                _gateId = gate->Id();
                target = gate->Position();
                return true;
            }
        }
        if (_goal != Goal::Bridge || step->Id() != _targetId) {
            // The way the bridge climbs: from the step just laid to the next.
            if (_goal == Goal::Bridge) {
                const Vec3 along = Flat(step->Position() - _targetPosition);
                if (glm::length(along) > 1e-3f) _climbDirection = glm::normalize(along);
            }
            _goal = Goal::Bridge;
            _targetId = step->Id();
        }
        _targetPosition = step->Position();
        target = _targetPosition;
        return true;
    }

    // Bricks: keep the brick aimed at while it lies there in a colour we may take.
    const NewBrick* brick = current ? current->GetComponent<NewBrick>() : nullptr;
    bool keep = _goal == Goal::Bricks && brick && StillValid(current) &&
        (brick->brickNumber() == character->colorNumber() || brick->brickNumber() == -1);
    if (keep && _targetTime > kBrickPatience) {
        _givenUp[_nextGivenUp++ % _givenUp.size()] = {_targetId, GetScene().Time() + kGiveUpSeconds};
        keep = false;
    }
    if (!keep) {
        _goal = Goal::Bricks;
        _gateChecked = false;
        _targetTime = 0.0f;
        const SceneObject* first = step->Parent() ? step->Parent()->Child(0) : nullptr;
        const Vec3 foot = first ? first->Position() : step->Position();
        float detour = 0.0f;
        SceneObject* next = AskBrick(stage, position, &foot, &detour);
        // A brick far out of the way (on an island, say) costs more than the share of a later
        // round it saves.
        if (next && bricks > 0 && detour > kWorthADetour) next = nullptr;
        if (!next) {
            // Nothing to collect here: build with what we have, or wait for bricks to come.
            if (bricks > 0) {
                _goal = Goal::Bridge;
                _targetId = step->Id();
                _targetPosition = step->Position();
                target = _targetPosition;
                return true;
            }
            _targetId = ObjectId{};
            return false;
        }
        _targetId = next->Id();
        _targetPosition = next->Position();
    }
    target = _targetPosition;
    return true;
}

float AutoplayBot::PathLength(Vec3 from, Vec3 to) {
    if (!_nav) _nav = GetScene().GetSystem<NavWorld>();
    const float straight = math::Distance(Flat(from), Flat(to));
    if (!_nav || !_nav->HasMesh() || _nav->CalculatePath(from, to, _scratch, kSnapDistance) == NavPathStatus::Invalid ||
        _scratch.empty())
        return straight;
    float length = math::Distance(Flat(from), Flat(_scratch.front()));
    for (std::size_t i = 1; i < _scratch.size(); ++i)
        length += math::Distance(Flat(_scratch[i - 1]), Flat(_scratch[i]));
    return length + math::Distance(Flat(_scratch.back()), Flat(to));
}

namespace {

// A bridge as a line of steps from its foot, and where a racer stands along it.
struct BridgeLine {
    const SceneObject* steps = nullptr;
    Vec3 first{0.0f};
    Vec3 axis{0.0f};
    float length = 0.0f;
    float spacing = 0.0f;

    bool Read(const SceneObject& step) {
        steps = step.Parent();
        if (!steps || steps->ChildCount() < 2) return false;
        first = steps->Child(0)->Position();
        axis = Flat(steps->Child(steps->ChildCount() - 1)->Position() - first);
        length = glm::length(axis);
        if (length < 1e-3f) return false;
        axis /= length;
        spacing = length / static_cast<float>(steps->ChildCount() - 1);
        return true;
    }
    Vec3 Foot() const { return first - axis * kBridgeApproach; }
    // How far along it `p` stands, when it is on it or at its foot.
    bool Along(Vec3 p, float& along) const {
        const Vec3 offset = Flat(p - first);
        along = glm::dot(offset, axis);
        const float across = glm::length(offset - axis * along);
        return across < kOnBridge && along > -kBridgeApproach && along < length + kCornerReached &&
            p.y > first.y - 1.0f;
    }
    std::size_t StepAt(float along) const {
        const float last = static_cast<float>(steps->ChildCount() - 1);
        return static_cast<std::size_t>(std::clamp(std::floor(along / spacing + 0.5f), 0.0f, last));
    }
};

}   // namespace

bool AutoplayBot::PlanBridge(Vec3 from, const SceneObject& step) {
    BridgeLine bridge;
    const int target = step.SiblingIndex();
    if (target < 0 || !bridge.Read(step)) return false;
    std::size_t next = 0;
    float along = 0.0f;
    if (bridge.Along(from, along)) {
        // On it (or at its foot): on from the step we stand on.
        next = std::min(bridge.StepAt(along), static_cast<std::size_t>(target));
        // Standing on the step to lay, which another racer has laid over under our feet: the
        // probe only finds steps ahead, so down one and up onto it again.
        if (math::Distance(Flat(from), Flat(step.Position())) < kCornerReached)
            _corners.push_back(target > 0 ? bridge.steps->Child(static_cast<std::size_t>(target) - 1)->Position()
                                          : bridge.Foot());
    } else {
        const Vec3 foot = bridge.Foot();
        if (!_nav || !_nav->HasMesh() ||
            _nav->CalculatePath(from, foot, _corners, kSnapDistance) == NavPathStatus::Invalid || _corners.empty())
            _corners.assign(1, foot);
        else if (math::Distance(Flat(_corners.back()), Flat(foot)) > kCornerReached)
            _corners.push_back(foot);
    }
    for (std::size_t i = next; i <= static_cast<std::size_t>(target) && _corners.size() < kMaxCorners; ++i)
        _corners.push_back(bridge.steps->Child(i)->Position());
    return true;
}

bool AutoplayBot::PlanOffBridge(Vec3 from, Vec3 to) {
    SceneObject* step = _queries.bridgeStep ? _queries.bridgeStep(character->stageNumber()) : nullptr;
    BridgeLine bridge;
    float along = 0.0f;
    if (!step || !bridge.Read(*step) || !bridge.Along(from, along) || along < bridge.spacing) return false;
    // Down the way we came, step by step, then over the floor.
    _corners.clear();
    for (std::size_t i = bridge.StepAt(along) + 1; i-- > 0;) _corners.push_back(bridge.steps->Child(i)->Position());
    const Vec3 foot = bridge.Foot();
    _corners.push_back(foot);
    if (_nav && _nav->HasMesh() && _nav->CalculatePath(foot, to, _scratch, kSnapDistance) != NavPathStatus::Invalid)
        for (const Vec3& c : _scratch)
            if (_corners.size() < kMaxCorners) _corners.push_back(c);
    if (math::Distance(Flat(_corners.back()), Flat(to)) > kCornerReached && _corners.size() < kMaxCorners)
        _corners.push_back(to);
    return true;
}

void AutoplayBot::FindLaunchPads() {
    _launchPadsFound = true;
    _launchPadCount = 0;
    Level* level = levelManager->currentLevel();
    if (!level) return;
    for (const char* tag : {"Trampoline", "Fan", "Slide"}) {
        GetScene().FindObjectsWithTag(tag, _tagged);
        for (SceneObject* pad : _tagged) {
            if (_launchPadCount == _launchPads.size()) return;
            if (!pad->ActiveInHierarchy() || !pad->IsChildOf(level->Object())) continue;
            const Collider* trigger = pad->GetComponent<Collider>();
            if (!trigger) continue;
            const Vec3 size = trigger->Size();
            // Half the diagonal of its box, and the racer's own reach.
            const float radius = 0.5f * std::sqrt(size.x * size.x + size.z * size.z) + kPadClearance;
            _launchPads[_launchPadCount++] = {pad->Position(), radius};
        }
    }
}

void AutoplayBot::AvoidLaunchPads(Vec3 from) {
    if (!_launchPadsFound) FindLaunchPads();
    if (_launchPadCount == 0 || _corners.empty()) return;
    for (std::size_t p = 0; p < _launchPadCount; ++p) {
        const LaunchPad& pad = _launchPads[p];
        if (std::abs(pad.centre.y - from.y) > 1.0f) continue;   // another floor
        // A way that reaches the pad means to take it.
        bool wanted = false;
        for (const Vec3& c : _corners) wanted = wanted || math::Distance(Flat(c), Flat(pad.centre)) < pad.radius;
        if (wanted) continue;
        for (std::size_t i = 0; i < _corners.size() && _corners.size() < kMaxCorners; ++i) {
            const Vec3 a = i == 0 ? from : _corners[i - 1];
            const Vec3 b = _corners[i];
            if (std::abs(a.y - pad.centre.y) > 1.0f && std::abs(b.y - pad.centre.y) > 1.0f) continue;
            const Vec3 ab = Flat(b - a);
            const float length = glm::length(ab);
            if (length < 1e-3f) continue;
            const Vec3 along = ab / length;
            const float t = std::clamp(glm::dot(Flat(pad.centre - a), along), 0.0f, length);
            const Vec3 nearest = Flat(a) + along * t;
            const Vec3 offset = nearest - Flat(pad.centre);
            if (glm::length(offset) >= pad.radius) continue;
            // Round it on the side the way already passes, or the other if that is off the floor.
            Vec3 side(-along.z, 0.0f, along.x);
            if (glm::dot(offset, side) < 0.0f) side = -side;
            const float reach = pad.radius + kPadDetour;
            Vec3 detour = pad.centre + side * reach;
            Vec3 onMesh;
            if (_nav && _nav->HasMesh()) {
                if (_nav->SamplePosition(detour, 0.5f, onMesh) && math::Distance(Flat(onMesh), Flat(detour)) < 0.2f) {
                    detour = onMesh;
                } else {
                    detour = pad.centre - side * reach;
                    if (_nav->SamplePosition(detour, 0.5f, onMesh) && math::Distance(Flat(onMesh), Flat(detour)) < 0.2f)
                        detour = onMesh;
                }
            }
            _corners.insert(_corners.begin() + static_cast<std::ptrdiff_t>(i), detour);
            ++i;   // the stretch on from the detour is tested next
        }
    }
}

void AutoplayBot::Plan(Vec3 from, Vec3 to) {
    ++_replans;
    _sincePlan = 0.0f;
    _plannedTo = to;
    _corner = 0;
    if (!_nav) _nav = GetScene().GetSystem<NavWorld>();
    // The mesh knows nothing of colours and may lead over a neighbour's bridge, whose steps
    // would take our bricks: our own bridge is walked from its foot.
    if (_goal == Goal::Bridge) {
        const SceneObject* step = _targetId.Valid() ? GetScene().Resolve(_targetId) : nullptr;
        _corners.clear();
        if (step && PlanBridge(from, *step)) {
            AvoidLaunchPads(from);
            return;
        }
    } else if (_goal != Goal::Climb && PlanOffBridge(from, to)) {
        // Up on our bridge with nothing to lay: the mesh may lead on over its top.
        AvoidLaunchPads(from);
        return;
    }
    if (!_nav || !_nav->HasMesh() || _nav->CalculatePath(from, to, _corners, kSnapDistance) == NavPathStatus::Invalid ||
        _corners.empty()) {
        _corners.clear();
        _corners.push_back(to);
    }
    // A partial path ends where the mesh stops; the last stretch is walked straight.
    if (math::Distance(Flat(_corners.back()), Flat(to)) > kCornerReached && _corners.size() < kMaxCorners)
        _corners.push_back(to);
    AvoidLaunchPads(from);
}

Vec3 AutoplayBot::NextCorner(Vec3 position) {
    while (_corner + 1 < _corners.size() && glm::length(Flat(_corners[_corner] - position)) < kCornerReached) ++_corner;
    return _corners[_corner];
}

void AutoplayBot::OnPhysicsStep(float dt) {
    if (!levelManager || !character || !joystick) return;
    if (!levelManager->isPlaying() || !character->CheckCanMove() || !levelManager->charactersReady()) {
        Release();
        _stuckTime = 0.0f;
        return;
    }
    const Vec3 position = character->Object().Position();
    if (character->stageNumber() != _stage) {
        _stage = character->stageNumber();
        _targetId = ObjectId{};
        _goal = Goal::Idle;
        _gateChecked = false;
        _padChecked = false;
        _launchPadsFound = false;
        _targetTime = 0.0f;
        _corners.clear();
    }

    Vec3 direction(0.0f);
    if (_unstickTime > 0.0f) {
        _unstickTime -= dt;
        direction = _unstickDirection;
    } else {
        Vec3 target;
        if (!ChooseTarget(position, target)) {
            Release();
            return;
        }
        _sincePlan += dt;
        _targetTime += dt;
        if (_corners.empty() || _sincePlan >= kReplanSeconds || math::Distance(target, _plannedTo) > kTargetMoved)
            Plan(position, target);
        direction = Flat(NextCorner(position) - position);
    }

    const float length = glm::length(direction);
    if (length < 1e-4f) {
        Release();
        return;
    }
    direction /= length;
    joystick->SetScriptedInput(Vec2(direction.x, direction.z));

    // No headway for a while: step aside, then think again with a fresh target.
    if (glm::length(Flat(position - _lastPosition)) < 0.01f && !character->moving()) {
        _stuckTime += dt;
        if (_stuckTime > kStuckSeconds) {
            _stuckTime = 0.0f;
            _unstickTime = kUnstickSeconds;
            const float side = (++_unsticks % 2 == 0) ? 1.0f : -1.0f;
            _unstickDirection = glm::normalize(Vec3(-direction.z * side, 0.0f, direction.x * side) - direction * 0.5f);
            _targetId = ObjectId{};
            _corners.clear();
        }
    } else {
        _stuckTime = 0.0f;
    }
    _lastPosition = position;
}

}   // namespace br
