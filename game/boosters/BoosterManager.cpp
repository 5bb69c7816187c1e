/*
 * Hands booster pickups and per-racer calls on to the separate boosters, skipping those not
 * assigned. SetBooster switches on a lasting booster or grants a one-time reward, and Reset
 * switches the lasting ones off. OnFrame keeps the shared looks from turning.
 */
#include "game/boosters/BoosterManager.h"

#include "game/boosters/Booster.h"
#include "game/boosters/FistBooster.h"
#include "game/boosters/MagnetBooster.h"
#include "game/economy/CoinManager.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/scene/SceneObject.h"

namespace br {

bool BoosterManager::activeShield() const {
    // The fist protects too: either booster alone makes this true.
    return (shieldBooster && shieldBooster->isActive()) || (fistBooster && fistBooster->isActive());
}

void BoosterManager::ExecuteAllBoosters(const std::function<void(NewBrick&)>& getBrick, Vec3 position,
                                        int colorNumber) {
    // The magnet needs only the brick callback; position and colour number go to the fist alone.
    if (magnetBooster) magnetBooster->Execute(getBrick);
    if (fistBooster) fistBooster->Execute(position, colorNumber);
}

void BoosterManager::SetBoostersObject(bool value) {
    if (boostersObject && boostersObject->ActiveSelf() != value) boostersObject->SetActive(value);
}

void BoosterManager::SetBooster(BoosterType boosterType) {
    switch (boosterType) {
    case BoosterType::Magnet:
        if (magnetBooster) magnetBooster->SetBooster(true);
        break;
    case BoosterType::Shield:
        if (shieldBooster) shieldBooster->SetBooster(true);
        break;
    case BoosterType::Fist:
        if (fistBooster) fistBooster->SetBooster(true);
        break;
    // Bricks and coins are granted on the spot, 20 and 200 of them, and leave no state behind,
    // which is why Reset does not mention them.
    case BoosterType::Brick:
        if (_addBrick) _addBrick(20);
        break;
    case BoosterType::Coin:
        if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(200, addCoinPoint);
        break;
    }
    // Reached for every type, so the feedback comes even when the matching booster is not
    // assigned.
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(pickupBoosterSound);
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->SmallVibration();
}

void BoosterManager::Reset() {
    if (magnetBooster) magnetBooster->SetBooster(false);
    if (shieldBooster) shieldBooster->SetBooster(false);
    if (fistBooster) fistBooster->SetBooster(false);
}

void BoosterManager::OnFrame(float dt) {
    (void)dt;
    // The looks float with the racer but do not turn with it.
    if (boostersObject) boostersObject->SetRotation(math::kIdentity);
}

}   // namespace br
