#pragma once
#include <string>
#include <vector>

#include "game/economy/UpgradeEvent.h"
#include "game/flow/Singleton.h"
#include "game/persistence/IDataPersistence.h"
#include "platform/scene/Ref.h"

namespace br {

class AudioClip;
class CoinManager;
class UpgradeButton;

struct PriceValue {
    int price = 0;     // coins to go from this level to the next
    float value = 0;   // the upgrade's effect at this level
};

// One upgrade's table and saved level (levels count from 0).
struct UpgradeData {
    UpgradeType upgradeType = UpgradeType::Amount;
    UpgradeButton* upgradeButton = nullptr;   // set by the assembly
    std::vector<PriceValue> priceValue;       // set by the assembly: entry i belongs to level i
    std::string levelNumber = "0";

    int LevelNumber() const;
    void SetLevelNumber(int value) { levelNumber = std::to_string(value); }
    // The entry of the current level; the last entry for a saved level beyond the table.
    const PriceValue& Current() const;
    int price() const { return Current().price; }
    float value() const { return Current().value; }
    // At the table's last entry.
    bool isMax() const { return LevelNumber() + 1 >= static_cast<int>(priceValue.size()); }
};

// The three upgrades bought level by level. A cheap upgrade the coins do not cover is offered
// for a rewarded ad. Every change of a level is announced with the new value on the upgrade
// event the racers listen to, and saved at once; the buttons follow the coin balance.
class UpgradeManager : public Singleton<UpgradeManager>, public IDataPersistence {
public:
    // An upgrade whose price is at most this can be had for a rewarded ad.
    static constexpr int _maxCoinForAd = 600;

    UpgradeData amountData{UpgradeType::Amount, nullptr, {{0, 0.0f}}, "0"};   // a setting left at its default
    UpgradeData speedData{UpgradeType::Speed, nullptr, {{0, 0.0f}}, "0"};     // a setting left at its default
    UpgradeData pushData{UpgradeType::Push, nullptr, {{0, 0.0f}}, "0"};       // a setting left at its default
    const AudioClip* upgradeSound = nullptr;                                  // set by the assembly
    UpgradeEvent upgradeEvent;

    Subscription SubscribeEvent(UpgradeType eventType, UpgradeEvent::Listener listener) {
        return upgradeEvent.SubscribeEvent(eventType, std::move(listener));
    }
    void UnsubscribeEvent(UpgradeType eventType, Subscription& subscription) {
        upgradeEvent.UnsubscribeEvent(eventType, subscription);
    }

    UpgradeData& Data(UpgradeType type);

    // The button's click: nothing at the maximum; a rewarded ad when the coins fall short of
    // a price up to _maxCoinForAd (the level rises only when the ad is watched to the end);
    // otherwise a purchase with coins, or the coin manager's not-enough-coins message.
    void Upgrade(UpgradeData& data);
    // The three buttons follow the balance.
    void UpdateValues();
    void UpdateValue(UpgradeData& data);

    // Init: wires the buttons, announces Amount, Speed and Push, fills the buttons and starts
    // following the balance.
    void OnStart() override;
    void OnDestroy() override;
    // A saved level that is not a number, negative or beyond its table is brought into the
    // table (logged), so the buttons and the announcements always read a real entry.
    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

private:
    void UpgradeLevel(UpgradeData& data);

    Ref<CoinManager> _coinManager;   // where the balance listener lives
    Subscription _coinChangeId;
};

}   // namespace br
