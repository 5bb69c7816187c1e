#include "game/economy/CoinManager.h"

#include <charconv>

#include "game/economy/CurrencyObjectManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
int ParseInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
} // namespace

int CoinManager::numberOfCoins() const { return ParseInt(_numberOfCoins); }

void CoinManager::ChangeCoin(int value) {
    // 32-bit arithmetic as the record holds it; wrap-around is the record's own limit.
    const int balance = static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(numberOfCoins()));
    _numberOfCoins = std::to_string(balance);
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
    const Vec3 start = coinObjectPosition ? coinObjectPosition->Position() : Vec3(0.0f);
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

void CoinManager::OnStart() { ShowCoin(); }

void CoinManager::LoadData(GameData& data) { _numberOfCoins = data.numberOfCoins; }

void CoinManager::SaveData(GameData& data) { data.numberOfCoins = _numberOfCoins; }

} // namespace br
