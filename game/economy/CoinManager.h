#pragma once
#include <functional>
#include <string>

#include "game/flow/Singleton.h"
#include "game/persistence/IDataPersistence.h"
#include "platform/core/EventList.h"

namespace br {

class SceneObject;
class UiText;

// The player's coin balance, kept as decimal text like the saved record. Every change is
// announced and saved at once. The balance stays within int: a change past the limit stops at
// it rather than wrapping round.
class CoinManager : public Singleton<CoinManager>, public IDataPersistence {
public:
    static constexpr int kFlyingCoins = 21;
    static constexpr int kAdCoins = 200;

    UiText* coinText = nullptr;                     // set by the assembly and the level builder: the coin counter
    SceneObject* coinPosition = nullptr;            // set by the assembly: where flying coins go
    SceneObject* notEnoughCoinsMessage = nullptr;   // set by the assembly

    int numberOfCoins() const;
    void AddCoin(int value);
    // Also sends 21 flying coins from coinObjectPosition to the counter, whatever the value.
    void AddCoin(int value, SceneObject* coinObjectPosition);
    // Callers check CheckAmountCoin first; this does not.
    void RemoveCoin(int value);
    // False (and the not-enough-coins message shown) when the balance is below amount.
    bool CheckAmountCoin(int amount);
    // The not-enough-coins message's offer: 200 coins for a completed rewarded ad, flying
    // from coinObjectPosition; the message hides with the reward.
    void AdCoin(SceneObject* coinObjectPosition);
    Subscription SubscribeChangeCoinEvent(std::function<void()> listener) {
        return _changeCoinEvent.Subscribe(std::move(listener));
    }
    void UnsubscribeChangeCoinEvent(Subscription& subscription) { subscription.Release(); }

    void OnStart() override;
    // A saved balance that is not a decimal int is replaced by the fresh-save one, logged.
    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

private:
    void ChangeCoin(int value);
    void ShowCoin();

    std::string _numberOfCoins = "100";
    EventList<> _changeCoinEvent;
};

}   // namespace br
