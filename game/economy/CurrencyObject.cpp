/*
 * Plays one flying coin or key: Init picks the data for the currency, ShowCurrency makes the
 * picture visible and, after a pause, _canMove lets OnFrame carry it to the target. On arrival it
 * plays the sound, vibrates and is released or destroyed. The target's position is read again each
 * frame, so a moving target is followed.
 */
#include "game/economy/CurrencyObject.h"

#include <algorithm>

#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

void CurrencyObject::Init(CurrencyType currencyType, SceneObject* targetPosition, bool randomPosition) {
    _currentCurrencyData = CurrencyData{};
    if (!currencyData.empty()) {
        // The first entry stands in when none has the wanted type; with an empty list the default
        // data set above remains.
        _currentCurrencyData = currencyData.front();
        for (const CurrencyData& d : currencyData)
            if (d.currencyType == currencyType) {
                _currentCurrencyData = d;
                break;
            }
    }
    _targetPosition = targetPosition;
    if (!randomPosition) {
        ShowCurrency();
        return;
    }
    const Vec2 offset = Random::InsideUnitCircle() * 150.0f;
    SceneObject& self = Object();
    self.SetPosition(self.Position() + Vec3(offset.x, offset.y, 0.0f));
    // Each object draws its own delay, so a batch does not appear all at once. With the 0.6 second
    // pause in ShowCurrency, flight starts about 0.7 to 1.6 seconds after Init.
    CallLater(Random::Range(0.1f, 1.0f), [this] { ShowCurrency(); });
}

void CurrencyObject::ShowCurrency() {
    if (_currentCurrencyData.currencyObject) _currentCurrencyData.currencyObject->SetActive(true);
    CallLater(0.6f, [this] { _canMove = true; });
}

void CurrencyObject::HideCurrency() {
    if (_currentCurrencyData.currencyObject) _currentCurrencyData.currencyObject->SetActive(false);
}

void CurrencyObject::OnFrame(float dt) {
    if (!_canMove) return;
    SceneObject& self = Object();
    const Vec3 target = _targetPosition ? _targetPosition->Position() : Vec3(0.0f);
    const Vec3 p = self.Position();
    const Vec3 moved = math::MoveTowards(Vec3(p.x, p.y, 0.0f), Vec3(target.x, target.y, 0.0f), _Speed * dt);
    self.SetPosition(moved);
    if (math::Distance(moved, target) < 10.0f) {
        if (SoundsManager* sounds = SoundsManager::Instance())
            sounds->PlaySound(_currentCurrencyData.currencySound,
                              std::clamp(_currentCurrencyData.currencySoundVolume, 0.0f, 1.0f));
        if (VibrationManager* vibration = VibrationManager::Instance()) vibration->VerySmallVibration();
        // Cleared before the hand-over, so an object that is used again waits for its next
        // ShowCurrency pause instead of flying at once.
        _canMove = false;
        if (_release)
            Release(*this);
        else
            GetScene().Destroy(self);
    }
}

}   // namespace br
