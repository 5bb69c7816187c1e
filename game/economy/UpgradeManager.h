#pragma once
#include <string>
#include <vector>

#include "game/economy/UpgradeEvent.h"
#include "game/flow/Singleton.h"
#include "game/persistence/IDataPersistence.h"

namespace br {

class AudioClip;

struct PriceValue {
    int price = 0;     // coins to go from this level to the next
    float value = 0;   // the upgrade's effect at this level
};

// One upgrade's table and saved level (levels count from 0).
struct UpgradeData {
    UpgradeType upgradeType = UpgradeType::Amount;
    std::vector<PriceValue> priceValue;   // editor
    std::string levelNumber = "0";

    int LevelNumber() const;
    // The entry of the current level; the last entry for a saved level beyond the table.
    const PriceValue& Current() const;
    int price() const { return Current().price; }
    float value() const { return Current().value; }
    bool isMax() const { return LevelNumber() + 1 >= static_cast<int>(priceValue.size()); }
};

// The three upgrades bought with coins. Every change of a level is announced with the new
// value on the upgrade event the racers listen to, and saved.
class UpgradeManager : public Singleton<UpgradeManager>, public IDataPersistence {
public:
    static constexpr int _maxCoinForAd = 600;

    UpgradeData amountData{UpgradeType::Amount, {{0, 0.0f}}, "0"};   // editor
    UpgradeData speedData{UpgradeType::Speed, {{0, 0.0f}}, "0"};     // editor
    UpgradeData pushData{UpgradeType::Push, {{0, 0.0f}}, "0"};       // editor
    const AudioClip* upgradeSound = nullptr;                         // editor
    UpgradeEvent upgradeEvent;

    SubscriptionId SubscribeEvent(UpgradeType eventType, UpgradeEvent::Listener listener) {
        return upgradeEvent.SubscribeEvent(eventType, std::move(listener));
    }
    void UnsubscribeEvent(UpgradeType eventType, SubscriptionId id) { upgradeEvent.UnsubscribeEvent(eventType, id); }

    UpgradeData& Data(UpgradeType type);
    // A purchase with coins (the button's click); nothing at the maximum or when the coins
    // do not suffice.
    void Upgrade(UpgradeData& data);

    // Announces the current values once, Amount, Speed, Push.
    void OnStart() override;
    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

private:
    void UpgradeLevel(UpgradeData& data);
};

} // namespace br
