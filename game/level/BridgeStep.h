#pragma once
#include <functional>
#include <memory>

#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace br {

class ColorSelector;
class Material;
class SceneObject;

// One step of a bridge (tag "BridgeStep", always with a collider). Unlaid and invisible until
// a racer spends a brick on it; then shown in that racer's colour, and re-laid by others.
class BridgeStep : public Component {
public:
    // The owning bridge's completion check: (step index, material of the layer's colour).
    using OnSetCallback = std::function<void(int stepIndex, const std::shared_ptr<Material>& material)>;

    SceneObject* stepObject = nullptr;   // set by the level builder: the visible step, hidden until laid
    ColorSelector* colorSelector =
        nullptr;           // set by the assembly, the level builder and the brick templates: colours the visible step
    Template stepPrefab;   // set by the level builder: model copied under stepObject

    // Flat steps and ladder rungs differ in the shape of the visible step.
    static constexpr Vec3 kFlatScale{1.0f, 1.0f, 1.0f};
    static constexpr Vec3 kFlatPosition{0.0f, -0.5f, 0.5f};
    static constexpr Vec3 kLadderScale{1.0f, 0.65f, 0.65f};
    static constexpr Vec3 kLadderPosition{0.0f, 0.15f, 0.6f};

    void Init(int stageNumber, int stepIndex, OnSetCallback onSet);
    void SetStep(int colorNumber);
    // True when the step is not of colour `number` (an unlaid step can be laid by anyone).
    bool CheckCanChangeStep(int number) const { return _colorNumber != number; }
    bool CheckStageNumber(int stageNumber) const { return _stageNumber == stageNumber; }

    int stepIndex() const { return _stepIdex; }
    int colorNumber() const { return _colorNumber; }
    int stageNumber() const { return _stageNumber; }
    // A rung rather than a flat step: the visible step is turned.
    bool isLadder() const;
    // The step's position moved along world +z by half its depth scale.
    Vec3 endPosition() const;
    // Turns the visible step and gives it the shape of a flat step (no rotation) or a rung.
    // Used when bridges are laid out, never while playing.
    void rotation(const Quat& value);

    void OnCreate() override;

private:
    OnSetCallback _onSet;
    int _colorNumber = -1;
    int _stageNumber = 0;
    int _stepIdex = 0;
};

}   // namespace br
