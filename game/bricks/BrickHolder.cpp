/*
 * Keeps a racer's brick count as a column of pooled bricks and breaks every change of count into
 * single adds and removals. AddBrick and RemoveBrick alone add or take entries of _bricks, and
 * both then deal the slots out again; OnFrame moves the bricks towards them. The starting count
 * arrives as text from the Amount upgrade and is applied by Init, or at once for the player.
 */
#include "game/bricks/BrickHolder.h"

#include <algorithm>
#include <charconv>

#include "game/bricks/Brick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/bricks/ObjectPoolBase.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

// Defined here because the header only forward-declares ObjectPoolBase, and unique_ptr needs the
// full type to destroy it.
BrickHolder::BrickHolder() : pool(std::make_unique<ObjectPoolBase<Brick>>()) {}
BrickHolder::~BrickHolder() = default;

void BrickHolder::OnCreate() {
    _bricks.reserve(prewarmedBricks);
    _dropPoints.reserve(prewarmedBricks);
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) {
        _subscription = upgrades->SubscribeEvent(UpgradeType::Amount, [this](float value) {
            _initialBrickNumber = std::to_string(static_cast<int>(value));
            // False keeps an upgrade from rerolling an opponent's column; the stored text still
            // counts at the next Init.
            SetInitialBrick(false);
        });
    }
    // Made while the scene is assembled rather than in its first frame: a column's worth of
    // copies for each racer is start-up work, not a frame's.
    EnsurePool();
    pool->Prewarm(prewarmedBricks, [](Brick& brick) { brick.SetColor(-1); });
    // Every carried brick may be fading at once (a gate hands out a column together).
    if (Brick* brick = pool->GetNewObject()) {
        brick->ReserveFades(prewarmedBricks);
        brick->Reset();
    }
}

std::size_t BrickHolder::ColumnRoom(std::size_t mostBrickPointsOnAStage, int largestStartingAmount) {
    // Rounds the quarter share up: 10 points give (10 + 3) / 4 = 3, and a largest start of 5 makes
    // the room 8. A negative start counts as 0.
    const std::size_t share = (mostBrickPointsOnAStage + 3) / 4;
    return share + static_cast<std::size_t>(std::max(0, largestStartingAmount));
}

// The Amount upgrade may be announced before this holder's first frame; the pool is set up
// at the first use, whichever comes first.
void BrickHolder::EnsurePool() {
    if (pool->Initialised()) return;
    pool->Init(
        brickPrefab, &Object(),
        [](const Template& prefab, SceneObject* parent) -> Brick* {
            return prefab.Instantiate(parent->GetScene(), parent).GetComponent<Brick>();
        },
        [](SceneObject& object) { object.GetScene().Destroy(object); });
}

void BrickHolder::OnFrame(float dt) {
    (void)dt;
    for (Brick* brick : _bricks) brick->MoveToTargetPosition();
}

void BrickHolder::Init(RemoveCallback onRemove, bool isPlayer, NeutralParentCallback getNeutralBrickParent,
                       int colorNumber) {
    _onRemove = std::move(onRemove);
    _isPlayer = isPlayer;
    _getNeutralBrickParent = std::move(getNeutralBrickParent);
    _colorNumber = colorNumber;
    guideArrows.clear();
    for (SceneObject* arrow : GetScene().FindObjectsWithTag("GuideArrow"))
        if (arrow->ActiveInHierarchy()) guideArrows.push_back(arrow);
    // Comes last because it can add or remove bricks at once, which uses the colour, player flag,
    // arrows and removal callback set above.
    SetInitialBrick(true);
}

void BrickHolder::SetInitialBrick(bool changeNonePlayer) {
    // Stays 0 when the text does not begin with a number, since from_chars then leaves n alone.
    int n = 0;
    std::from_chars(_initialBrickNumber.data(), _initialBrickNumber.data() + _initialBrickNumber.size(), n);
    if (_isPlayer)
        SetNumberOfBricks(n);
    else if (changeNonePlayer)
        SetNumberOfBricks(Random::Range(0, n));
}

void BrickHolder::AddBrick(Vec3 startPosition) {
    EnsurePool();
    // A null parent means the pool's own, which is this holder's object.
    Brick* brick = pool->GetNewObject(nullptr, startPosition);
    if (!brick) return;
    brick->SetColor(_colorNumber);
    _bricks.push_back(brick);
    SetBricksPosition();
    SetGuideArrow(numberOfBricks() > 0);
}

bool BrickHolder::RemoveBrick(bool fallAllBricks) {
    if (_bricks.empty()) return false;
    Brick* top = _bricks.back();
    // Taken off before the callback runs, so a listener reading numberOfBricks sees the reduced
    // count.
    _bricks.pop_back();
    top->Reset();
    SetBricksPosition();
    if (_onRemove) _onRemove(fallAllBricks);
    SetGuideArrow(numberOfBricks() > 0);
    return true;
}

void BrickHolder::SetNumberOfBricks(int number) {
    // Taken once, as the loops change the count. At most one loop runs: going from 5 to 8, d is 3
    // and three are added; from 8 to 5, d is -3 and three are removed.
    const int d = number - numberOfBricks();
    const Vec3 start = Object().Position();
    for (int i = 0; i < d; ++i) AddBrick(start);
    for (int i = 0; i < -d; ++i) RemoveBrick(false);
}

void BrickHolder::ResetBrickHolder(bool fallAllBricks) {
    const int n = numberOfBricks();
    for (int i = 0; i < n; ++i) RemoveBrick(fallAllBricks);
}

void BrickHolder::FallAllBricks() {
    if (_bricks.empty()) return;
    _dropPoints.clear();
    // The points climb by 0.2 from 1 above the bottom brick: three bricks give +1.0, +1.2 and
    // +1.4.
    Vec3 p = _bricks.front()->Object().Position() + Vec3(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i < _bricks.size(); ++i) {
        _dropPoints.push_back(p);
        p += Vec3(0.0f, 0.2f, 0.0f);
    }
    NewBrickManager* manager = NewBrickManager::Instance();
    for (const Vec3& point : _dropPoints) {
        SceneObject* parent = _getNeutralBrickParent ? _getNeutralBrickParent() : nullptr;
        const float r1 = Random::Range(-0.5f, 0.5f);
        const float r2 = Random::Range(-0.25f, 0.25f);
        if (manager) manager->SetNewBrick(parent, Vec3(point.x + r1, point.y, point.z + r2), -1, false);
    }
    // Runs even without a manager, so the column empties either way.
    ResetBrickHolder(true);
}

void BrickHolder::SetBricksPosition() {
    for (std::size_t i = 0; i < _bricks.size(); ++i)
        _bricks[i]->SetTargetPosition(static_cast<float>(i) * kSlotSpacing, &Object());
}

void BrickHolder::SetGuideArrow(bool value) {
    if (!_isPlayer) return;
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->levelNumber() != 1) return;
    // Only the first child is switched; the arrow itself stays active, so this does not hide it
    // from the search in a later Init.
    for (SceneObject* arrow : guideArrows)
        if (SceneObject* first = arrow->Child(0)) first->SetActive(value);
}

}   // namespace br
