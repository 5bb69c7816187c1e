/*
 * Sells upgrade levels for coins or, when coins are short and the price is low enough, for a
 * rewarded ad. Both ways end in UpgradeLevel, which raises the level, tells the listeners, saves
 * and refreshes the buttons. LoadData should come before OnStart, since OnStart announces the
 * current values. Levels are kept as text, the form the save uses, and turned into numbers when
 * needed.
 */
#include "game/economy/UpgradeManager.h"

#include <algorithm>
#include <charconv>

#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SoundsManager.h"
#include "game/services/AdManager.h"
#include "platform/core/Log.h"

namespace br {

namespace {

// Whether `text` is a whole decimal number, and its value.
bool ParseLevel(const std::string& text, int& out) {
    // from_chars stops at the first character that is not part of the number, so `ptr == end` is
    // what refuses "3x". A leading space or plus sign and a number too large for int are refused
    // as well.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string Checked(const std::string& saved, const UpgradeData& data, const char* field) {
    // With five entries the last level is 4, so a saved "9" becomes "4" and "-2" becomes "0". An
    // empty table allows only level 0.
    const int last = std::max(0, static_cast<int>(data.priceValue.size()) - 1);
    int level = 0;
    if (!ParseLevel(saved, level)) {
        Log::Warning(std::string("Upgrades: saved ") + field + " " + Log::Quote(saved) + " is not a level; using 0");
        return "0";
    }
    if (level < 0 || level > last) {
        const int kept = std::clamp(level, 0, last);
        Log::Warning(std::string("Upgrades: saved ") + field + " " + saved + " is outside the table 0.." +
                     std::to_string(last) + "; using " + std::to_string(kept));
        return std::to_string(kept);
    }
    return saved;
}

}   // namespace

int UpgradeData::LevelNumber() const {
    int value = 0;
    // On text that is no number, from_chars leaves `value` at 0, so the level reads as 0.
    std::from_chars(levelNumber.data(), levelNumber.data() + levelNumber.size(), value);
    return value;
}

const PriceValue& UpgradeData::Current() const {
    // Static because the caller gets a reference, which must outlive this call.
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
    for (UpgradeData* data : {&amountData, &speedData, &pushData}) {
        if (!data->upgradeButton) continue;
        // Copied out for the click handler, which looks the data up again by type at each click.
        const UpgradeType type = data->upgradeType;
        data->upgradeButton->Init([this, type] { Upgrade(Data(type)); }, type);
    }

    // Announces the starting values. The event keeps no value for later, so a listener has to be
    // subscribed by now to hear them.
    upgradeEvent.InvokeEvent(UpgradeType::Amount, amountData.value());
    upgradeEvent.InvokeEvent(UpgradeType::Speed, speedData.value());
    upgradeEvent.InvokeEvent(UpgradeType::Push, pushData.value());

    UpdateValues();

    if (CoinManager* coins = CoinManager::Instance()) {
        _coinManager = coins;
        // Any change of the balance can alter which buttons are affordable. The handler holds a
        // bare `this`, so OnDestroy releases it.
        _coinChangeId = coins->SubscribeChangeCoinEvent([this] { UpdateValues(); });
    }
}

void UpgradeManager::OnDestroy() {
    _coinChangeId.Release();
    _coinManager = nullptr;
}

void UpgradeManager::UpdateValues() {
    UpdateValue(amountData);
    UpdateValue(speedData);
    UpdateValue(pushData);
}

void UpgradeManager::UpdateValue(UpgradeData& data) {
    if (!data.upgradeButton) return;
    const CoinManager* coins = CoinManager::Instance();
    // Without a coin manager the balance counts as 0, here and in Upgrade.
    const int balance = coins ? coins->numberOfCoins() : 0;
    const int price = data.price();
    const bool isMax = data.isMax();
    // With a balance of 50 and an ad limit of 100, a price of 40 is bought with coins, 80 offers
    // an ad and 150 is disabled.
    const bool shortOfCoins = balance < price;
    // At the maximum there is nothing left to buy, so no ad is offered either.
    const bool ad = shortOfCoins && price <= _maxCoinForAd && !isMax;
    const bool disable = shortOfCoins && price > _maxCoinForAd;
    data.upgradeButton->UpdateValues(price, data.LevelNumber() + 1, ad, isMax, disable);
}

void UpgradeManager::Upgrade(UpgradeData& data) {
    if (data.isMax()) return;
    CoinManager* coins = CoinManager::Instance();
    const int balance = coins ? coins->numberOfCoins() : 0;
    const int price = data.price();
    // The same test that shows the ad badge in UpdateValue; the two must stay in step, or a click
    // would not do what the button shows.
    if (balance < price && price <= _maxCoinForAd) {
        AdManager* ads = AdManager::Instance();
        if (!ads) return;
        // The reward may come frames later; the manager may be gone by then.
        Ref<UpgradeManager> self(this);
        // The type is captured instead of `data`, which is a member of the manager and would
        // dangle if the manager were gone.
        const UpgradeType type = data.upgradeType;
        ads->ShowRewardedAd([self, type] {
            if (UpgradeManager* manager = self.Get()) manager->UpgradeLevel(manager->Data(type));
        });
        return;
    }
    if (!coins || !coins->CheckAmountCoin(price)) return;
    // Taken before UpgradeLevel, because that saves: the save is then made after the price was
    // paid.
    coins->RemoveCoin(price);
    UpgradeLevel(data);
}

void UpgradeManager::UpgradeLevel(UpgradeData& data) {
    // A reward arriving for a level that is already the last must not step past the table.
    if (data.isMax()) return;
    // Comes first because both the value announced below and the text SaveData writes are read
    // from the level.
    data.SetLevelNumber(data.LevelNumber() + 1);
    upgradeEvent.InvokeEvent(data.upgradeType, data.value());
    if (DataPersistenceManager* save = DataPersistenceManager::Instance()) save->SaveData();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(upgradeSound);
    // Needed for upgrades paid by an ad: they change no coins, so no coin event refreshes the
    // buttons.
    UpdateValues();
}

void UpgradeManager::LoadData(GameData& data) {
    // The price tables must be filled before this runs. Checked measures the saved level against
    // them, and an empty table would reset it to 0.
    amountData.levelNumber = Checked(data.amountUpgradeLevelNumber, amountData, "amountUpgradeLevelNumber");
    speedData.levelNumber = Checked(data.speedUpgradeLevelNumber, speedData, "speedUpgradeLevelNumber");
    pushData.levelNumber = Checked(data.pushUpgradeLevelNumber, pushData, "pushUpgradeLevelNumber");
}

void UpgradeManager::SaveData(GameData& data) {
    data.amountUpgradeLevelNumber = amountData.levelNumber;
    data.speedUpgradeLevelNumber = speedData.levelNumber;
    data.pushUpgradeLevelNumber = pushData.levelNumber;
}

}   // namespace br
