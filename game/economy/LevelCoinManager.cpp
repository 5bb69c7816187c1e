/*
 * Pays the level's coins once, plain or multiplied, and then moves on to the next level.
 * SetLevelCoin opens the choice by raising _multiplyCoinActivation. While it is open, OnFrame
 * previews the multiplied reward on the label. Whichever payout comes first, GiveLevelCoin or
 * MultiplyCoin, lowers the flag, so the other button, a second click or a late ad reward finds it
 * down and pays nothing.
 */
#include "game/economy/LevelCoinManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "game/economy/CoefficientSelector.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/services/AdManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
// Reward times coefficient, held within int: editor values can be anything.
int Multiply(int coins, int coefficient) {
    // Widened before multiplying: 1,000,000,000 times 5 would overflow an int, but here it is held
    // at 2,147,483,647.
    const std::int64_t v = static_cast<std::int64_t>(coins) * coefficient;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}   // namespace

void LevelCoinManager::OnCreate() {
    _coefficientSelector = GetScene().FindComponent<CoefficientSelector>(true);
    // The click handlers hold a Ref and test it, so a click that outlives this component does
    // nothing.
    Ref<LevelCoinManager> self(this);
    if (multiplyCoinButton)
        _subscriptions += multiplyCoinButton->onClick.Subscribe([self] {
            if (self) self->GiveMultiplyCoin();
        });
    if (coinButton)
        _subscriptions += coinButton->onClick.Subscribe([self] {
            if (self) self->GiveLevelCoin();
        });
}

void LevelCoinManager::OnFrame(float) {
    if (!_multiplyCoinActivation) return;
    // With a reward of 100 and the selector on a section of 3, the label reads 300. Without a
    // selector the factor is 1.
    const int coefficient = _coefficientSelector ? _coefficientSelector->currentCoefficient() : 1;
    ShowLabel(Multiply(_coinCount, coefficient));
}

void LevelCoinManager::ShowLabel(int value) {
    if (levelCoinText) levelCoinText->text = std::to_string(value);
}

void LevelCoinManager::SetLevelCoin(int levelCoin) {
    _multiplyCoinActivation = true;
    _coinCount = levelCoin;
    ShowLabel(_coinCount);
    if (coinButtonText) coinButtonText->text = std::string("No, thanks: +").append(std::to_string(levelCoin));
}

void LevelCoinManager::GiveLevelCoin() {
    if (!_multiplyCoinActivation) return;
    _multiplyCoinActivation = false;
    // The label was last showing the multiplied preview, so it is put back to what is really paid.
    ShowLabel(_coinCount);
    if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(_coinCount, levelCoinTransform);
    StartRoutine(GoNewLevelIE(true));
}

void LevelCoinManager::GiveMultiplyCoin() {
    // The flag is tested but not lowered here. Until the ad's reward arrives, the plain button
    // still works, and an ad that brings no reward costs the player nothing.
    if (!_multiplyCoinActivation) return;
    if (_coefficientSelector) _coefficientSelector->StopMoving();
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<LevelCoinManager> self(this);
    ads->ShowRewardedAd([self] {
        if (self) self->MultiplyCoin();
    });
}

void LevelCoinManager::MultiplyCoin() {
    // A reward arriving after the coins were taken plain pays nothing more.
    if (!_multiplyCoinActivation) return;
    // Lowered before the label is set, or OnFrame would multiply the already multiplied count
    // again.
    _multiplyCoinActivation = false;
    const int coefficient = _coefficientSelector ? _coefficientSelector->GetCoefficient() : 1;
    // The paid amount replaces the reward, so coinCount() reports the multiplied sum from here on.
    _coinCount = Multiply(_coinCount, coefficient);
    ShowLabel(_coinCount);
    if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(_coinCount, levelCoinTransform);
    StartRoutine(GoNewLevelIE(false));
}

Routine LevelCoinManager::GoNewLevelIE(bool showAd) {
    // Leaves the paid coins time to fly before the level changes.
    co_await WaitSeconds{_newLevelDelay};
    if (GameManager* gm = GameManager::Instance()) gm->LoadLevel();
    // True only for the plain payout. The multiplied one has already cost the player a rewarded
    // ad.
    if (showAd)
        if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
}

}   // namespace br
