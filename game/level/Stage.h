#pragma once
#include <array>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class BridgeController;
class BridgeStep;
class NewBrick;
class SceneObject;

// One floor of a level: deals its brick points to the four colour slots, keeps a loose
// brick on each point, and hands the opponents their bridges.
class Stage : public Component {
public:
    static constexpr int kSlotCount = 4;
    // A fall refills a slot only while it has at most this many lying bricks.
    static constexpr int kLimitedBricks = 4;

    SceneObject* bridgesParent = nullptr;        // set by the level builder: children carry BridgeController
    SceneObject* brickPointsParent = nullptr;    // set by the level builder: children are empty brick points
    SceneObject* groundsParent = nullptr;        // set by the level builder: children carry StageGround
    SceneObject* neutralBrickParent = nullptr;   // set by the level builder: where scattered neutral bricks lie
    SceneObject* wallsParent = nullptr;          // set by the level builder
    Template wallPrefab;                         // set by the level builder

    // The brick points dealt to each colour slot, in dealing order. A point holds a brick
    // exactly when it has a child.
    std::array<std::vector<SceneObject*>, kSlotCount> points;

    // Collects bridges and points, deals the points, creates the wall.
    void Init(bool hasWall);
    // Numbers the stage, lays a brick on every point, numbers bridges and floors.
    void SetStage(int stageNumber);
    // Lays at most one new brick of the slot on its first empty point; with `withLimited`
    // only while no more than four of its points hold a brick.
    void SetNewBrick(int colorNumber, bool withLimited);
    // One of the two nearest bricks to `position` that slot `brickNumber` may collect (its
    // own lying bricks, shown or not, and the neutral ones); null when there are none.
    NewBrick* GetNewBrickPosition(int brickNumber, Vec3 position);
    // The number of points dealt to the slot, however many bricks lie there now.
    int GetNumberOfNewBricks(int colorNumber) const;
    // The next step to lay on the slot's bridge, claiming a bridge first if it has none.
    BridgeStep* GetLastChangeableStep(int colorNumber);
    void SetActiveBricks(int colorNumber, bool value);
    // Recolours every lying brick of `targetColorNumber` to `toColorNumber` in place.
    void SetAllBricks(int targetColorNumber, int toColorNumber);
    // The position of a brick point drawn uniformly; the stage's own position without points.
    Vec3 GetRandomPoint() const;

    int numberOfBricks() const { return static_cast<int>(_brickPoints.size()); }
    int stageNumber() const { return _stageNumber; }
    SceneObject* NeutralBrickParent() const { return neutralBrickParent; }
    const std::vector<BridgeController*>& bridges() const { return _bridges; }
    // Parallel to bridges(): the slot that claimed each bridge, -1 for none.
    const std::vector<int>& selectedBridges() const { return _selectedBridges; }
    const std::vector<SceneObject*>& brickPoints() const { return _brickPoints; }

private:
    void PlaceBrick(SceneObject& point, int colorNumber);
    static bool ValidSlot(int colorNumber) { return colorNumber >= 0 && colorNumber < kSlotCount; }

    std::vector<BridgeController*> _bridges;
    std::vector<int> _selectedBridges;
    std::vector<SceneObject*> _brickPoints;
    std::vector<int> _candidates;   // reused by GetLastChangeableStep
    int _stageNumber = 0;
};

}   // namespace br
