#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace br {

class BridgeStep;
class ColorFade;
class Material;
class MeshRenderer;
class SceneObject;

// A bridge from one stage up to the next (or between coin grounds): a row of steps, bottom
// first. When its top step is laid the body takes the colour of whoever laid it.
class BridgeController : public Component {
public:
    std::vector<MeshRenderer*> meshRenderers;   // set by the level builder: the body, recoloured on completion
    SceneObject* bridgeStepParent = nullptr;    // set by the level builder: children are the steps, bottom to top
    ColorFade* colorFade = nullptr;             // added to this object when created

    static constexpr float kFadeBrightness = 0.2f;

    // Stores the stage the bridge starts from and numbers its steps, all unlaid.
    void Init(int stageNumber);
    // First step, bottom up, not of colour `number`; null when the whole bridge has it.
    BridgeStep* GetLastChangeableStep(int number) const;
    void SetColor(const std::shared_ptr<Material>& material);

    const std::vector<BridgeStep*>& bridgeSteps() const { return _bridgeSteps; }
    int stageNumber() const { return _stageNumber; }

    void OnCreate() override;

private:
    void SetBridgeSteps();
    void CheckCompeted(int stepIndex, const std::shared_ptr<Material>& material);

    std::vector<BridgeStep*> _bridgeSteps;
    int _stageNumber = 0;
};

}   // namespace br
