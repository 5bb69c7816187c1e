#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class BrickGateManager;
class BridgeStep;
class LastStage;
class Material;
class NewBrick;
class SceneObject;
class Stage;

// The root of a level layout copy: sets the layout up and answers the race's questions about
// it by stage number (0 at the bottom).
class Level : public Component {
public:
    using SetCoinCallback = std::function<void(int)>;
    using BuildNavMeshCallback = std::function<void()>;

    SceneObject* stagesParent = nullptr;            // set by the level builder: children are the stages, bottom up
    LastStage* lastStage = nullptr;                 // set by the level builder
    BrickGateManager* brickGateManager = nullptr;   // set by the level builder
    Template chestKeyPrefab;   // set by the assembly and the level builder: the key (tag "ChestKey")

    // Deals the gates, sets up every stage bottom up, then the last stage and its coin grounds
    // (amounts `numberOfCoins` in walking order, each reported through `setCoin`).
    void Init(std::span<const int> numberOfCoins, SetCoinCallback setCoin, BuildNavMeshCallback buildNavMesh,
              bool hasWall);
    // Rebuilds the navigation mesh over the level as it stands now, if Init was given a way.
    // Asked from a contact, the build waits for the physics step to end: it can take longer
    // than a whole step and must not run inside one.
    void BuildNavMesh();
    void OnAfterPhysicsStep() override;

    // A stage number outside the level gives nothing (an opponent on the top stage asks
    // about the one above it); the other questions ignore such a number too.
    NewBrick* GetNewBrickPosition(int stage, int brickNumber, Vec3 position);
    BridgeStep* GetLastChangeableStep(int stage, int colorNumber);
    int GetNumberOfNewBricks(int stage, int colorNumber) const;
    void SetActiveAllBricks(int colorNumber, bool value);
    void SetActiveBricks(int stage, int colorNumber, bool value);
    void SetNewBrick(int stage, int colorNumber, bool withLimited);
    void SetAllBricks(int stage, int targetColorNumber, int toColorNumber);
    SceneObject* GetNeutralBrickParent(int stage) const;

    // The podium, first place first.
    std::vector<Vec3> GetStepPositions() const;
    void SetStepColor(const std::shared_ptr<Material>& material1, const std::shared_ptr<Material>& material2,
                      const std::shared_ptr<Material>& material3);
    void ShowCoinGround();
    // Places a key on a brick point of stage 1 with a chance of one in two.
    void AddChestKey();

    const std::vector<Stage*>& stages() const { return _stages; }
    int stageCount() const { return static_cast<int>(_stages.size()); }

private:
    Stage* StageAt(int stage) const;

    std::vector<Stage*> _stages;
    BuildNavMeshCallback _buildNavMesh;
    bool _navMeshPending = false;
};

}   // namespace br
