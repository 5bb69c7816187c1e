#include "game/economy/UpgradeManager.h"

#include <algorithm>
#include <charconv>

#include "game/economy/CoinManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SoundsManager.h"

namespace br {

int UpgradeData::LevelNumber() const {
    int value = 0;
    std::from_chars(levelNumber.data(), levelNumber.data() + levelNumber.size(), value);
    return value;
}

const PriceValue& UpgradeData::Current() const {
    static const PriceValue kNone{};
    if (priceValue.empty()) return kNone;
    const int last = static_cast<int>(priceValue.size()) - 1;
    return priceValue[static_cast<std::size_t>(std::clamp(LevelNumber(), 0, last))];
}

UpgradeData& UpgradeManager::Data(UpgradeType type) {
    switch (type) {
        case UpgradeType::Speed: return speedData;
        case UpgradeType::Push: return pushData;
        case UpgradeType::Amount: break;
    }
    return amountData;
}

void UpgradeManager::OnStart() {
    upgradeEvent.InvokeEvent(UpgradeType::Amount, amountData.value());
    upgradeEvent.InvokeEvent(UpgradeType::Speed, speedData.value());
    upgradeEvent.InvokeEvent(UpgradeType::Push, pushData.value());
}

void UpgradeManager::Upgrade(UpgradeData& data) {
    if (data.isMax()) return;
    CoinManager* coins = CoinManager::Instance();
    if (!coins || !coins->CheckAmountCoin(data.price())) return;
    coins->RemoveCoin(data.price());
    UpgradeLevel(data);
}

void UpgradeManager::UpgradeLevel(UpgradeData& data) {
    data.levelNumber = std::to_string(data.LevelNumber() + 1);
    upgradeEvent.InvokeEvent(data.upgradeType, data.value());
    if (DataPersistenceManager* save = DataPersistenceManager::Instance()) save->SaveData();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(upgradeSound);
}

void UpgradeManager::LoadData(GameData& data) {
    amountData.levelNumber = data.amountUpgradeLevelNumber;
    speedData.levelNumber = data.speedUpgradeLevelNumber;
    pushData.levelNumber = data.pushUpgradeLevelNumber;
}

void UpgradeManager::SaveData(GameData& data) {
    data.amountUpgradeLevelNumber = amountData.levelNumber;
    data.speedUpgradeLevelNumber = speedData.levelNumber;
    data.pushUpgradeLevelNumber = pushData.levelNumber;
}

} // namespace br
