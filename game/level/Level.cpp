/*
 * Collects the stages of a layout copy and passes each question or order to the stage with the
 * given number, or to the last stage. Init must run first: until then the stage list is empty, so
 * per-stage calls return null or zero or do nothing. Navigation rebuilds use one stored callback,
 * run at once or put off until the physics step has ended.
 */
#include "game/level/Level.h"

#include "game/level/BrickGateManager.h"
#include "game/level/LastStage.h"
#include "game/level/Stage.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace br {

void Level::Init(std::span<const int> numberOfCoins, SetCoinCallback setCoin, BuildNavMeshCallback buildNavMesh,
                 bool hasWall) {
    _buildNavMesh = std::move(buildNavMesh);
    // Gates first: their dealing draws from the shared generator before the stages deal.
    if (brickGateManager) brickGateManager->InitALlBrickGates();

    // Cleared first so that a second Init does not list stages twice. Children without a Stage
    // component are passed over, so numbers count stages, not children.
    _stages.clear();
    if (stagesParent)
        for (SceneObject* child : stagesParent->Children())
            if (Stage* stage = child->GetComponent<Stage>()) _stages.push_back(stage);

    for (std::size_t i = 0; i < _stages.size(); ++i) {
        _stages[i]->Init(hasWall);
        // The number given to a stage equals its index in _stages, which is what StageAt looks up.
        _stages[i]->SetStage(static_cast<int>(i));
    }
    // The coin grounds' bridges belong to the top stage, where the player stands at the win.
    if (lastStage) lastStage->Init(numberOfCoins, std::move(setCoin), stageCount() - 1);
}

void Level::BuildNavMesh() {
    if (!_buildNavMesh) return;
    if (GetScene().InPhysicsStep()) {
        // Several requests within one step set the same flag, so they end in a single build.
        _navMeshPending = true;
        GetScene().CallAfterPhysicsStep(*this);
        return;
    }
    _buildNavMesh();
}

void Level::OnAfterPhysicsStep() {
    // The flag is cleared before building, so a further call for the same step finds nothing to
    // do.
    if (!_navMeshPending) return;
    _navMeshPending = false;
    if (_buildNavMesh) _buildNavMesh();
}

Stage* Level::StageAt(int stage) const {
    // With three stages, 0 to 2 pass, while -1 and 3 give null, which the callers turn into null,
    // zero or no action.
    if (stage < 0 || stage >= stageCount()) return nullptr;
    return _stages[static_cast<std::size_t>(stage)];
}

NewBrick* Level::GetNewBrickPosition(int stage, int brickNumber, Vec3 position) {
    Stage* s = StageAt(stage);
    return s ? s->GetNewBrickPosition(brickNumber, position) : nullptr;
}

BridgeStep* Level::GetLastChangeableStep(int stage, int colorNumber) {
    Stage* s = StageAt(stage);
    return s ? s->GetLastChangeableStep(colorNumber) : nullptr;
}

int Level::GetNumberOfNewBricks(int stage, int colorNumber) const {
    const Stage* s = StageAt(stage);
    return s ? s->GetNumberOfNewBricks(colorNumber) : 0;
}

void Level::SetActiveAllBricks(int colorNumber, bool value) {
    for (Stage* stage : _stages) stage->SetActiveBricks(colorNumber, value);
}

void Level::SetActiveBricks(int stage, int colorNumber, bool value) {
    if (Stage* s = StageAt(stage)) s->SetActiveBricks(colorNumber, value);
}

void Level::SetNewBrick(int stage, int colorNumber, bool withLimited) {
    if (Stage* s = StageAt(stage)) s->SetNewBrick(colorNumber, withLimited);
}

void Level::SetAllBricks(int stage, int targetColorNumber, int toColorNumber) {
    if (Stage* s = StageAt(stage)) s->SetAllBricks(targetColorNumber, toColorNumber);
}

SceneObject* Level::GetNeutralBrickParent(int stage) const {
    const Stage* s = StageAt(stage);
    return s ? s->NeutralBrickParent() : nullptr;
}

std::vector<Vec3> Level::GetStepPositions() const {
    return lastStage ? lastStage->stepPositions() : std::vector<Vec3>{};
}

void Level::SetStepColor(const std::shared_ptr<Material>& material1, const std::shared_ptr<Material>& material2,
                         const std::shared_ptr<Material>& material3) {
    if (lastStage) lastStage->SetStepColor(material1, material2, material3);
}

void Level::ShowCoinGround() {
    if (lastStage) lastStage->ShowCoinGround();
}

void Level::AddChestKey() {
    // Drawn before the checks below, so the generator advances even when no key can be placed.
    if (Random::Range(0, 2) == 1) return;
    // Keys lie on the second stage, which every level has.
    Stage* stage = StageAt(1);
    if (!stage || !chestKeyPrefab.Valid()) return;
    chestKeyPrefab.Instantiate(GetScene(), &Object(), stage->GetRandomPoint(), math::kIdentity);
}

}   // namespace br
