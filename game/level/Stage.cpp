/*
 * Runs the bricks and bridges of one floor. Init gathers the scene children into lists and deals
 * the points, and SetStage lays bricks on the dealt points, so Init has to come first. From then
 * on a point's child is the record of whether a brick lies there, and the brick methods look at it
 * instead of keeping a count. Bridge claims live in a list parallel to the bridges and change only
 * when a colour without a claim asks for a step.
 */
#include "game/level/Stage.h"

#include <limits>

#include "game/bricks/BrickHolder.h"
#include "game/bricks/NewBrick.h"
#include "game/bricks/NewBrickManager.h"
#include "game/level/BridgeController.h"
#include "game/level/StageGround.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace br {

void Stage::Init(bool hasWall) {
    _bridges.clear();
    _selectedBridges.clear();
    _brickPoints.clear();
    for (auto& list : points) list.clear();

    if (bridgesParent)
        for (SceneObject* child : bridgesParent->Children())
            if (BridgeController* bridge = child->GetComponent<BridgeController>()) {
                // Both lists grow together, so an index found in the claims is also the index of
                // the bridge. Children without a controller enter neither.
                _bridges.push_back(bridge);
                _selectedBridges.push_back(-1);
            }
    // GetLastChangeableStep lists each bridge at most once, so this room is enough for it to run
    // without allocating.
    _candidates.reserve(_bridges.size());
    // Every carried brick may end up lying here after falls: room for four full stacks, so a
    // fall in a race does not grow the list.
    if (neutralBrickParent) neutralBrickParent->ReserveChildren(kSlotCount * BrickHolder::kPrewarmedBricks);
    if (brickPointsParent)
        _brickPoints.assign(brickPointsParent->Children().begin(), brickPointsParent->Children().end());

    // Round robin over the slots, each taking a point drawn from what is left: with N points
    // slot k gets ceil((N - k) / 4).
    std::vector<SceneObject*> working = _brickPoints;
    // Drawn points leave the working copy, so none is dealt twice, while _brickPoints keeps them
    // all. Ten points give slots 0 and 1 three each and slots 2 and 3 two each.
    while (!working.empty()) {
        for (auto& list : points) {
            if (working.empty()) break;
            const int index = Random::Range(0, static_cast<int>(working.size()));
            list.push_back(working[static_cast<std::size_t>(index)]);
            working.erase(working.begin() + index);
        }
    }

    // Without a walls parent the wall hangs under the stage's own object.
    if (hasWall && wallPrefab.Valid()) {
        SceneObject& wall = wallPrefab.Instantiate(GetScene(), wallsParent ? wallsParent : &Object());
        // Every piece of the wall: a shadow from any of them would darken the stage it guards.
        std::vector<MeshRenderer*> renderers;
        wall.GetComponentsInChildren<MeshRenderer>(renderers, true);
        for (MeshRenderer* renderer : renderers) renderer->castShadows = false;
    }
}

void Stage::SetStage(int stageNumber) {
    _stageNumber = stageNumber;
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (SceneObject* point : points[static_cast<std::size_t>(slot)]) PlaceBrick(*point, slot);
    for (BridgeController* bridge : _bridges) bridge->Init(stageNumber);
    if (groundsParent)
        for (SceneObject* child : groundsParent->Children())
            if (StageGround* ground = child->GetComponent<StageGround>()) ground->Init(stageNumber);
}

// Without a brick manager the point simply stays empty.
void Stage::PlaceBrick(SceneObject& point, int colorNumber) {
    if (NewBrickManager* manager = NewBrickManager::Instance())
        manager->SetNewBrick(&point, point.Position(), colorNumber, true);
}

void Stage::SetNewBrick(int colorNumber, bool withLimited) {
    if (!ValidSlot(colorNumber)) return;
    const auto& list = points[static_cast<std::size_t>(colorNumber)];
    // The count is taken before laying, so with four bricks lying a fifth is still laid, and with
    // five the call does nothing.
    if (withLimited) {
        int lying = 0;
        for (const SceneObject* point : list) lying += point->ChildCount() == 1 ? 1 : 0;
        if (lying > kLimitedBricks) return;
    }
    // Points are tried in dealing order. When all of them are taken, no brick is laid.
    for (SceneObject* point : list)
        if (point->ChildCount() == 0) {
            PlaceBrick(*point, colorNumber);
            return;
        }
}

NewBrick* Stage::GetNewBrickPosition(int brickNumber, Vec3 position) {
    // Only the two nearest matter; strict comparisons keep equally distant candidates in
    // their order (own points first, in dealing order, then the neutral bricks).
    NewBrick* nearest = nullptr;
    NewBrick* second = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    float secondDistance = nearestDistance;
    auto consider = [&](const SceneObject& object) {
        NewBrick* brick = object.GetComponent<NewBrick>();
        if (!brick) return;
        const float d = math::Distance(object.Position(), position);
        // A new nearest pushes the old one down to second place. Distances 5, 3, 4 go: nearest 5;
        // nearest 3 with second 5; nearest 3 with second 4. The null tests let the first two
        // candidates in whatever their distance.
        if (!nearest || d < nearestDistance) {
            second = nearest;
            secondDistance = nearestDistance;
            nearest = brick;
            nearestDistance = d;
        } else if (!second || d < secondDistance) {
            second = brick;
            secondDistance = d;
        }
    };
    // An invalid slot number skips the own points but still leaves the neutral bricks to choose
    // from.
    if (ValidSlot(brickNumber))
        for (const SceneObject* point : points[static_cast<std::size_t>(brickNumber)])
            if (point->ChildCount() > 0) consider(*point->Child(0));
    if (neutralBrickParent)
        for (const SceneObject* child : neutralBrickParent->Children()) consider(*child);

    // A lone candidate is returned without a draw, and null comes back when there was none. With
    // two, each is picked on one of the two values drawn, so the answer can differ between calls
    // with the same position.
    if (!second) return nearest;
    return Random::Range(0, 2) == 0 ? nearest : second;
}

int Stage::GetNumberOfNewBricks(int colorNumber) const {
    if (!ValidSlot(colorNumber)) return 0;
    return static_cast<int>(points[static_cast<std::size_t>(colorNumber)].size());
}

BridgeStep* Stage::GetLastChangeableStep(int colorNumber) {
    if (_bridges.empty()) return nullptr;
    int chosen = -1;
    // An existing claim is looked for first, so a colour keeps getting steps of the same bridge
    // until another colour takes it over.
    for (std::size_t i = 0; i < _selectedBridges.size(); ++i)
        if (_selectedBridges[i] == colorNumber) {
            chosen = static_cast<int>(i);
            break;
        }
    if (chosen < 0) {
        _candidates.clear();
        for (std::size_t i = 0; i < _selectedBridges.size(); ++i)
            if (_selectedBridges[i] == -1) _candidates.push_back(static_cast<int>(i));
        // No bridge free: take one from another colour, which draws again when it next asks.
        if (_candidates.empty())
            for (std::size_t i = 0; i < _selectedBridges.size(); ++i) _candidates.push_back(static_cast<int>(i));
        chosen = _candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_candidates.size())))];
        // Overwriting the entry is all a takeover needs: with two bridges and a third colour
        // asking, the colour that held the chosen one no longer finds itself in the list.
        _selectedBridges[static_cast<std::size_t>(chosen)] = colorNumber;
    }
    return _bridges[static_cast<std::size_t>(chosen)]->GetLastChangeableStep(colorNumber);
}

// Switches the points themselves, empty ones included, rather than the bricks on them.
void Stage::SetActiveBricks(int colorNumber, bool value) {
    if (!ValidSlot(colorNumber)) return;
    for (SceneObject* point : points[static_cast<std::size_t>(colorNumber)]) point->SetActive(value);
}

void Stage::SetAllBricks(int targetColorNumber, int toColorNumber) {
    // Goes through all points, not one slot's list, because a recoloured brick stays on a point
    // dealt to its former slot. The dealing itself is left unchanged.
    for (SceneObject* point : _brickPoints) {
        if (point->ChildCount() == 0) continue;
        NewBrick* brick = point->Child(0)->GetComponent<NewBrick>();
        if (brick && brick->brickNumber() == targetColorNumber) brick->Init(toColorNumber, true);
    }
}

Vec3 Stage::GetRandomPoint() const {
    if (_brickPoints.empty()) return Object().Position();
    return _brickPoints[static_cast<std::size_t>(Random::Range(0, numberOfBricks()))]->Position();
}

}   // namespace br
