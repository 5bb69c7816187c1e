/*
 * Keeps the coin balance and passes gains and costs through ChangeCoin, which limits the sum,
 * stores it as text, tells the listeners and saves. ShowCoin follows as a separate step, so the
 * label changes after the listeners have run. The flying coins are decoration: the whole value is
 * credited before the first one starts.
 */
#include "game/economy/CoinManager.h"

#include <cstdint>
#include <limits>

#include "game/economy/CurrencyObjectManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DecimalText.h"
#include "game/persistence/GameData.h"
#include "game/services/AdManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

int CoinManager::numberOfCoins() const { return DecimalText::Parse(_numberOfCoins).value_or(0); }

void CoinManager::ChangeCoin(int value) {
    // Summed in 64 bits because int overflow is undefined. A balance of 2147483640 plus 100 makes
    // 2147483740 here and is then cut to 2147483647.
    std::int64_t balance = static_cast<std::int64_t>(numberOfCoins()) + value;
    if (balance > std::numeric_limits<int>::max()) balance = std::numeric_limits<int>::max();
    if (balance < std::numeric_limits<int>::min()) balance = std::numeric_limits<int>::min();
    _numberOfCoins = DecimalText::Format(static_cast<int>(balance));
    // The text is already replaced, so a listener that calls numberOfCoins gets the new balance.
    _changeCoinEvent.Invoke();
    if (DataPersistenceManager* save = DataPersistenceManager::Instance()) save->SaveData();
}

void CoinManager::ShowCoin() {
    if (coinText) coinText->text = _numberOfCoins;
}

void CoinManager::AddCoin(int value) {
    ChangeCoin(value);
    ShowCoin();
}

void CoinManager::AddCoin(int value, SceneObject* coinObjectPosition) {
    ChangeCoin(value);
    ShowCoin();
    CurrencyObjectManager* flying = CurrencyObjectManager::Instance();
    if (!flying) return;
    // A reward earned in the world (the coin booster on a racer) starts where it shows.
    const Vec3 start = coinObjectPosition ? flying->InterfacePointOf(*coinObjectPosition) : Vec3(0.0f);
    for (int i = 0; i < kFlyingCoins; ++i) flying->AddCurrencyObject(CurrencyType::Coin, start, coinPosition, true);
}

void CoinManager::RemoveCoin(int value) {
    ChangeCoin(-value);
    ShowCoin();
}

bool CoinManager::CheckAmountCoin(int amount) {
    if (numberOfCoins() >= amount) return true;
    if (notEnoughCoinsMessage) notEnoughCoinsMessage->SetActive(true);
    return false;
}

void CoinManager::AdCoin(SceneObject* coinObjectPosition) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<CoinManager> self(this);
    // The ad may outlast the object the coins start from; AddCoin accepts a null position and
    // starts them at zero instead.
    Ref<SceneObject> from(coinObjectPosition);
    ads->ShowRewardedAd([self, from] {
        if (!self) return;
        self->AddCoin(kAdCoins, from.Get());
        if (self->notEnoughCoinsMessage) self->notEnoughCoinsMessage->SetActive(false);
    });
}

void CoinManager::OnStart() { ShowCoin(); }

void CoinManager::LoadData(GameData& data) {
    _numberOfCoins = data.numberOfCoins;
    // Without this check, unreadable text would count as 0 in numberOfCoins yet still be displayed
    // as it is by ShowCoin.
    if (!DecimalText::Parse(_numberOfCoins)) {
        const std::string fresh = GameData{}.numberOfCoins;
        Log::Warning("Saved numberOfCoins " + Log::Quote(_numberOfCoins) + " is not a number; using " + fresh);
        _numberOfCoins = fresh;
    }
}

void CoinManager::SaveData(GameData& data) { data.numberOfCoins = _numberOfCoins; }

}   // namespace br
