#pragma once
#include <vector>

#include "game/bricks/PooledObject.h"
#include "game/economy/CurrencyType.h"
#include "platform/core/MathUtil.h"

namespace br {

class AudioClip;
class SceneObject;

// One look of a flying picture.
struct CurrencyData {
    CurrencyType currencyType = CurrencyType::Coin;
    SceneObject* currencyObject = nullptr;   // hidden in the template
    const AudioClip* currencySound = nullptr;
    float currencySoundVolume = 1.0f;
};

// A coin or key picture flying to its counter: it shows up (scattered when asked), waits
// 0.6 s, then races to the target and goes with a sound: back to the pool of the manager
// that made it, or destroyed when it has none.
class CurrencyObject : public PooledObject<CurrencyObject> {
public:
    static constexpr float _Speed = 2000.0f;

    std::vector<CurrencyData> currencyData;   // set by the assembly

    void Init(CurrencyType currencyType, SceneObject* targetPosition, bool randomPosition);
    bool canMove() const { return _canMove; }
    // Hides the look it showed, so a copy handed out again starts as a fresh one.
    void HideCurrency();

    void OnFrame(float dt) override;

private:
    void ShowCurrency();

    SceneObject* _targetPosition = nullptr;
    CurrencyData _currentCurrencyData;
    bool _canMove = false;
};

}   // namespace br
