#include "game/level/CoinGround.h"

#include <string>

#include "game/appearance/GroundColorSelector.h"
#include "game/level/BridgeController.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

void CoinGround::Init(int numberOfCoins, SetCoinCallback setCoin, int stageNumber) {
    // The bridges belong to the top regular stage, where the player stands when it wins, so
    // it can spend its leftover bricks on them.
    if (bridgeController) bridgeController->Init(stageNumber);
    if (groundColorSelector) groundColorSelector->Init();
    if (coinText) coinText->text = std::string("+").append(std::to_string(numberOfCoins));
    _setCoin = std::move(setCoin);
    _items.clear();
    _reached = false;
    if (itemsObject) {
        _items.assign(itemsObject->Children().begin(), itemsObject->Children().end());
        for (SceneObject* item : _items) item->SetActive(false);
        // The items object must be hidden for the reach to count; a layout that leaves it
        // shown would otherwise never pay this ground.
        itemsObject->SetActive(false);
    }
}

void CoinGround::ShowItems() {
    // The coin walk calls this every step while it touches the ground; only the first counts.
    const bool shown = itemsObject ? itemsObject->ActiveSelf() : _reached;
    if (shown) return;
    _reached = true;
    if (itemsObject) itemsObject->SetActive(true);
    StartRoutine(ShowItemsIE());
    if (itsLast()) {
        chestAnimator->SetTrigger("Open");
        if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(openChestSound);
        if (VibrationManager* vibration = VibrationManager::Instance()) vibration->SmallVibration();
    }
    // Replaces the reward: the amounts are not added up along the walk.
    if (_setCoin) _setCoin();
}

Routine CoinGround::ShowItemsIE() {
    for (SceneObject* item : _items) {
        item->SetActive(true);
        if (VibrationManager* vibration = VibrationManager::Instance()) vibration->VerySmallVibration();
        co_await WaitSeconds{kItemInterval};
    }
}

}   // namespace br
