/*
 * Turns the points placed for the last stage into a podium, effects and coin grounds by
 * instantiating templates under them. OnCreate gathers the step renderers that SetStepColor later
 * recolours, so it has to run first. ShowCoinGround likewise has no effect until Init has created
 * the manager.
 */
#include "game/level/LastStage.h"

#include "game/appearance/ColorFade.h"
#include "game/level/CoinGroundManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace br {

void LastStage::OnCreate() {
    colorFade = &Object().AddComponent<ColorFade>();
    Scene& scene = GetScene();
    _meshRenderers.clear();
    for (SceneObject* point : steps) {
        // A missing point or template, or a model without a renderer, leaves null here, and null
        // is still stored.
        MeshRenderer* renderer = nullptr;
        if (point && stepPrefab.Valid())
            renderer = stepPrefab.Instantiate(scene, point).GetComponentInChildren<MeshRenderer>(true);
        // Kept parallel to `steps`, so podium place i is always renderer i.
        _meshRenderers.push_back(renderer);
    }
    for (SceneObject* point : particles)
        if (point && particlePrefab.Valid()) particlePrefab.Instantiate(scene, point);
}

void LastStage::Init(std::span<const int> numberOfCoins, SetCoinCallback setCoin, int stageNumber) {
    // A second Init reuses the existing copy and only passes on the new values.
    if (!_coinGroundManager && coinGroundsPrefab.Valid()) {
        SceneObject& copy = coinGroundsPrefab.Instantiate(GetScene(), &Object());
        _coinGroundManager = copy.GetComponentInChildren<CoinGroundManager>(true);
    }
    if (_coinGroundManager) _coinGroundManager->Init(numberOfCoins, std::move(setCoin), stageNumber);
}

void LastStage::ShowCoinGround() {
    if (_coinGroundManager) _coinGroundManager->ShowCoinGround();
}

std::vector<Vec3> LastStage::stepPositions() const {
    std::vector<Vec3> positions;
    positions.reserve(steps.size());
    // A missing point yields this object's own position, so the result keeps one entry per step.
    for (const SceneObject* point : steps) positions.push_back(point ? point->Position() : Object().Position());
    return positions;
}

void LastStage::SetStepColor(const std::shared_ptr<Material>& material1, const std::shared_ptr<Material>& material2,
                             const std::shared_ptr<Material>& material3) {
    const std::shared_ptr<Material>* materials[] = {&material1, &material2, &material3};
    // Works with fewer than three podium points: the materials left over are ignored.
    for (std::size_t i = 0; i < 3 && i < _meshRenderers.size(); ++i) {
        MeshRenderer* renderer = _meshRenderers[i];
        if (!renderer) continue;
        renderer->SetSharedMaterial(*materials[i]);
        if (colorFade) colorFade->Fade(renderer, true, true, kFadeBrightness);
    }
    for (SceneObject* point : particles)
        if (point) point->SetActive(true);
}

}   // namespace br
