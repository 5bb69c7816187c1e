/*
 * Gives each coin ground its amount and a callback that reports that amount, then keeps their
 * shared parent inactive until ShowCoinGround turns it on.
 */
#include "game/level/CoinGroundManager.h"

#include <string>

#include "game/level/CoinGround.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace br {

void CoinGroundManager::Init(std::span<const int> numberOfCoins, SetCoinCallback setCoin, int stageNumber) {
    for (std::size_t i = 0; i < coinGrounds.size(); ++i) {
        CoinGround* ground = coinGrounds[i];
        if (!ground) continue;
        if (i >= numberOfCoins.size()) {
            Log::Warning("CoinGroundManager: coin ground " + std::to_string(i) + " has no amount; left out");
            continue;
        }
        const int amount = numberOfCoins[i];
        // The callback captures the amount by value, since numberOfCoins is only a view and may be
        // gone by the time the ground reports.
        ground->Init(
            amount,
            [setCoin, amount] {
                if (setCoin) setCoin(amount);
            },
            stageNumber);
    }
    if (coinGroundsParentObject) coinGroundsParentObject->SetActive(false);
}

void CoinGroundManager::ShowCoinGround() {
    if (coinGroundsParentObject) coinGroundsParentObject->SetActive(true);
}

}   // namespace br
