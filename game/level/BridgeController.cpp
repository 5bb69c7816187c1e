#include "game/level/BridgeController.h"

#include "game/appearance/ColorFade.h"
#include "game/level/BridgeStep.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace br {

void BridgeController::OnCreate() { colorFade = &Object().AddComponent<ColorFade>(); }

void BridgeController::Init(int stageNumber) {
    _stageNumber = stageNumber;
    SetBridgeSteps();
    // The body's own material is made now (its ground colour may take the slot until the
    // bridge is completed): a recolour copies the colour into it and its flash finds it made,
    // instead of copying a material in the middle of a race.
    for (MeshRenderer* renderer : meshRenderers)
        if (renderer) renderer->GetMaterial(0);
}

void BridgeController::SetBridgeSteps() {
    _bridgeSteps.clear();
    if (!bridgeStepParent) return;
    for (SceneObject* child : bridgeStepParent->Children())
        if (BridgeStep* step = child->GetComponent<BridgeStep>()) _bridgeSteps.push_back(step);
    // The steps live and die with their bridge, so they may hold on to it.
    for (std::size_t i = 0; i < _bridgeSteps.size(); ++i)
        _bridgeSteps[i]->Init(
            _stageNumber, static_cast<int>(i),
            [this](int stepIndex, const std::shared_ptr<Material>& material) { CheckCompeted(stepIndex, material); });
}

BridgeStep* BridgeController::GetLastChangeableStep(int number) const {
    for (BridgeStep* step : _bridgeSteps)
        if (step->CheckCanChangeStep(number)) return step;
    return nullptr;
}

void BridgeController::CheckCompeted(int stepIndex, const std::shared_ptr<Material>& material) {
    // Only the top step decides; the colours of the lower ones do not matter.
    if (stepIndex + 1 == static_cast<int>(_bridgeSteps.size())) SetColor(material);
}

void BridgeController::SetColor(const std::shared_ptr<Material>& material) {
    for (MeshRenderer* renderer : meshRenderers) {
        if (!renderer) continue;
        if (material)
            renderer->SetOwnMaterial(0, *material);
        else
            renderer->SetSharedMaterial(material);
        if (colorFade) colorFade->Fade(renderer, false, false, kFadeBrightness);
    }
}

}   // namespace br
