/*
 * Builds a step's visible model, keeps its colour number and reports each laying to the owning
 * bridge. OnCreate hands the model's renderer to the colour selector, through which SetStep later
 * colours it.
 */
#include "game/level/BridgeStep.h"

#include "game/appearance/ColorSelector.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace br {

void BridgeStep::OnCreate() {
    if (!stepObject || !stepPrefab.Valid()) return;
    SceneObject& model = stepPrefab.Instantiate(GetScene(), stepObject);
    if (colorSelector) {
        std::vector<MeshRenderer*> renderers;
        if (MeshRenderer* renderer = model.GetComponentInChildren<MeshRenderer>(true)) renderers.push_back(renderer);
        colorSelector->SetRenderer(renderers);
    }
}

void BridgeStep::Init(int stageNumber, int stepIndex, OnSetCallback onSet) {
    _stageNumber = stageNumber;
    _stepIdex = stepIndex;
    _onSet = std::move(onSet);
    if (stepObject) stepObject->SetActive(false);
}

void BridgeStep::SetStep(int colorNumber) {
    _colorNumber = colorNumber;
    if (colorSelector) colorSelector->Init(colorNumber);
    if (stepObject) stepObject->SetActive(true);
    // Comes after the selector's Init, so the material asked for follows the new colour number.
    // Without a selector the callback gets null.
    if (_onSet) _onSet(_stepIdex, colorSelector ? colorSelector->GetMaterial() : nullptr);
}

bool BridgeStep::isLadder() const {
    return stepObject && !math::RotationsEqual(stepObject->LocalRotation(), math::kIdentity);
}

// At z 3 with depth scale 2 this gives z 4; the object's own rotation plays no part.
Vec3 BridgeStep::endPosition() const { return Object().Position() + math::kForward * (Object().LocalScale().z * 0.5f); }

void BridgeStep::rotation(const Quat& value) {
    if (!stepObject) return;
    stepObject->SetLocalRotation(value);
    const bool flat = math::RotationsEqual(value, math::kIdentity);
    // isLadder() looks at the rotation alone, so scale and position change together with it here.
    stepObject->SetLocalScale(flat ? kFlatScale : kLadderScale);
    stepObject->SetLocalPosition(flat ? kFlatPosition : kLadderPosition);
}

}   // namespace br
