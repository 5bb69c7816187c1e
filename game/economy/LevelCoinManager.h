#pragma once
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class CoefficientSelector;
class SceneObject;
class UiButton;
class UiText;

// The level's coin reward on the level-won panel: taken plain (an interstitial ad follows),
// or multiplied by the selector's section through a rewarded ad. Either payout loads the next
// level 2 seconds later. Its object must stay active until then: the wait is its own routine.
class LevelCoinManager : public Component {
public:
    static constexpr float _newLevelDelay = 2.0f;

    UiText* levelCoinText = nullptr;             // set by the assembly: the reward label
    SceneObject* levelCoinTransform = nullptr;   // set by the assembly: where the payout's coins start
    UiButton* multiplyCoinButton = nullptr;      // set by the assembly
    UiButton* coinButton = nullptr;              // set by the assembly
    UiText* coinButtonText = nullptr;            // set by the assembly: says what the plain choice pays

    // The reward to pay, replacing any earlier one; the buttons work from now on.
    void SetLevelCoin(int levelCoin);
    // Coin button: the reward as it is.
    void GiveLevelCoin();
    // Multiply button: stops the selector and asks for a rewarded ad; paid on its reward.
    void GiveMultiplyCoin();

    int coinCount() const { return _coinCount; }
    bool multiplyCoinActivation() const { return _multiplyCoinActivation; }

    void OnCreate() override;
    void OnFrame(float dt) override;

private:
    void MultiplyCoin();
    Routine GoNewLevelIE(bool showAd);
    void ShowLabel(int value);

    CoefficientSelector* _coefficientSelector = nullptr;
    int _coinCount = 0;
    bool _multiplyCoinActivation = false;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
