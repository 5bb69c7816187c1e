/*
 * Moves a selector over a row of multipliers until a choice is taken. OnCreate lays out the
 * sections and subscribes to LevelWon, which calls ResetValues to set it moving; OnFrame then
 * advances the angle, and the label and highlights are worked out from _currentAngle.
 * GetCoefficient freezes that angle and returns the coefficient of its section, so the result
 * matches what is displayed.
 */
#include "game/economy/CoefficientSelector.h"

#include <string>

#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
std::string Times(int coefficient) { return std::string("x").append(std::to_string(coefficient)); }
}   // namespace

void CoefficientSelector::OnCreate() {
    Init();
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Warning("CoefficientSelector: no GameManager; the selector never starts");
        return;
    }
    Ref<CoefficientSelector> self(this);
    _subscription = gm->SubscribeEvent(GameEventType::LevelWon, [self] {
        if (self) self->ResetValues();
    });
}

void CoefficientSelector::Init() {
    if (isWheelOfFortune) {
        startAngle = 0.0f;
        endAngle = -360.0f;
    }
    // Negative, because the sections run downward: five sections from 90 to -90 give -180 / 5 =
    // -36 degrees each.
    _sectionSize = coefficients.empty() ? 0.0f : (endAngle - startAngle) / static_cast<float>(coefficients.size());
    _currentAngle = _targetAngle = startAngle;
    SetAngle(startAngle);
    for (std::size_t i = 0; i < coefficientTexts.size() && i < coefficients.size(); ++i)
        if (coefficientTexts[i]) coefficientTexts[i]->text = Times(coefficients[i]);
}

void CoefficientSelector::OnFrame(float dt) {
    if (_canMove) ShowRandomCoefficient(dt);
}

void CoefficientSelector::ShowRandomCoefficient(float dt) {
    float angle;
    if (isWheelOfFortune) {
        angle = _currentAngle - dt * _rotationSpeed;
        // Keeps the wheel above -360 and at most 0, the range its sections cover. At -360 or
        // beyond it restarts at 0 and the overshoot is dropped.
        if (!(angle > -360.0f)) angle = 0.0f;
    } else {
        // Exact comparison works because MoveTowards returns the target itself once it is within
        // reach. After a reset both angles equal startAngle, so the first target is endAngle.
        if (_currentAngle == _targetAngle) ChangeTarget();
        angle = math::MoveTowards(_currentAngle, _targetAngle, dt * _rotationSpeed);
    }
    _currentAngle = angle;
    SetAngle(angle);
    if (currentCoefficientText) currentCoefficientText->text = Times(GetCurrentCoefficient());
    ShowSelected(GetCurrentCoefficientIndex());
}

void CoefficientSelector::ChangeTarget() { _targetAngle = _targetAngle == startAngle ? endAngle : startAngle; }

void CoefficientSelector::SetAngle(float angle) {
    if (currentAngleTransform) currentAngleTransform->SetLocalRotation(math::Euler(0.0f, 0.0f, angle));
}

void CoefficientSelector::ShowSelected(int index) {
    for (std::size_t i = 0; i < SelectedCoefficientObjects.size(); ++i)
        if (SceneObject* o = SelectedCoefficientObjects[i]; o && o->ActiveSelf() != (static_cast<int>(i) == index))
            o->SetActive(static_cast<int>(i) == index);
}

int CoefficientSelector::GetCurrentCoefficientIndex() const {
    const int n = static_cast<int>(coefficients.size());
    // The lower bounds fall as i grows, so the first one at or below the angle marks the section.
    // With start 90 and size -36 the bounds are 54, 18, -18, -54 and -90: an angle of 0 first
    // passes at -18, index 2, and exactly 54 still belongs to index 0.
    for (int i = 0; i < n; ++i)
        if (_currentAngle >= startAngle + _sectionSize * static_cast<float>(i + 1)) return i;
    return 0;
}

int CoefficientSelector::GetCurrentCoefficient() const {
    // No sections would leave nothing to read; multiplying by 1 keeps the reward as it is.
    if (coefficients.empty()) return 1;
    return coefficients[static_cast<std::size_t>(GetCurrentCoefficientIndex())];
}

int CoefficientSelector::GetCoefficient() {
    _canMove = false;
    const int coefficient = GetCurrentCoefficient();
    if (currentCoefficientText) currentCoefficientText->text = Times(coefficient);
    ShowSelected(GetCurrentCoefficientIndex());
    return coefficient;
}

void CoefficientSelector::ResetValues() {
    _currentAngle = _targetAngle = startAngle;
    SetAngle(startAngle);
    _canMove = true;
}

}   // namespace br
