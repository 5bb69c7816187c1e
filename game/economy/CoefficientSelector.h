#pragma once
#include <vector>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class SceneObject;
class UiText;

// The multiplier selector of the level-won panel: a needle sweeping back and forth over a row
// of sections, or a wheel of fortune turning without end. Each section carries a coefficient;
// the one under the selector multiplies the reward.
class CoefficientSelector : public Component {
public:
    static constexpr float _rotationSpeed = 400.0f;   // degrees per second

    std::vector<int> coefficients;                          // set by the assembly: from startAngle toward endAngle
    std::vector<UiText*> coefficientTexts;                  // set by the assembly: one label per section
    std::vector<SceneObject*> SelectedCoefficientObjects;   // set by the assembly: one highlight per section
    UiText* currentCoefficientText = nullptr;               // set by the assembly
    bool isWheelOfFortune = false;                          // set by the assembly
    // set by the assembly: the needle's sweep, degrees about z; the sections are counted from the higher
    // angle downward, so startAngle must be the greater one. A wheel uses 0 and -360.
    float startAngle = 90.0f;
    float endAngle = -90.0f;
    SceneObject* currentAngleTransform = nullptr;   // set by the assembly: the needle or the wheel

    // The coefficient under the selector; 1 for a selector without sections.
    int currentCoefficient() const { return GetCurrentCoefficient(); }
    int GetCurrentCoefficient() const;
    // Index of the section under the selector (0 when the angle lies in none).
    int GetCurrentCoefficientIndex() const;
    // Stops the selector and shows the chosen section; returns its coefficient.
    int GetCoefficient();
    void StopMoving() { _canMove = false; }
    // On every win: back to the start angle and moving.
    void ResetValues();

    bool canMove() const { return _canMove; }
    float currentAngle() const { return _currentAngle; }

    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    void Init();
    void ShowRandomCoefficient(float dt);
    void ChangeTarget();
    void SetAngle(float angle);
    void ShowSelected(int index);

    float _sectionSize = 0.0f;
    float _currentAngle = 0.0f;
    float _targetAngle = 0.0f;
    bool _canMove = false;

    friend class CoefficientSelectorTestAccess;
    Subscription _subscription;   // released with the component
};

}   // namespace br
