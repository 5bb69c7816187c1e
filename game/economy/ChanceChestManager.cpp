/*
 * Runs a bonus panel in which keys are traded for random coins. A level load with full keys opens
 * it and gives the chests their callbacks; a tap then goes through GivePrize, which starts the
 * prize routine and takes a key, and the last key starts EndKeyIE. _visit goes up at each opening
 * and closing, so a routine waking from its wait can tell whether its visit is over. _keyIsFulled
 * records that this visit's refill has been used.
 */
#include "game/economy/ChanceChestManager.h"

#include <string>

#include "game/economy/ChanceChest.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/services/AdManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}   // namespace

void ChanceChestManager::OnCreate() {
    // The listeners hold a Ref and test it, so a call arriving after this component is gone does
    // nothing.
    Ref<ChanceChestManager> self(this);
    if (GameManager* gm = GameManager::Instance()) {
        _subscriptions += gm->SubscribeEvent(GameEventType::LoadLevel, [self] {
            if (self) self->ShowChanceChestPanel();
        });
    } else {
        Log::Warning("ChanceChestManager: no GameManager; the chest panel never opens");
    }
    if (fullKeyButton)
        _subscriptions += fullKeyButton->onClick.Subscribe([self] {
            if (self) self->FullKey();
        });
    if (loseItButton)
        _subscriptions += loseItButton->onClick.Subscribe([self] {
            if (self) self->CloseChanceChestPanel();
        });
}

void ChanceChestManager::ShowChanceChestPanel() {
    ChestKeyManager* keys = ChestKeyManager::Instance();
    if (!keys || keys->numberOfKey() < ChestKeyManager::_maxNumberOfKey) return;
    ++_visit;
    SetActive(chanceChestPanel, true);
    SetActive(fullKeyButtonObject, false);
    SetActive(loseItButtonObject, false);
    InitChests();
}

void ChanceChestManager::InitChests() {
    Ref<ChanceChestManager> self(this);
    for (ChanceChest* chest : chanceChests) {
        if (!chest) continue;
        Ref<ChanceChest> target(chest);
        chest->Init([self, target] {
            if (self && target) self->GivePrize(*target);
        });
    }
}

void ChanceChestManager::GivePrize(ChanceChest& chanceChest) {
    ChestKeyManager* keys = ChestKeyManager::Instance();
    if (!keys || keys->numberOfKey() < 1) return;
    StartRoutine(GivePrizeIE(chanceChest));
    RemoveKey();
}

void ChanceChestManager::RemoveKey() {
    ChestKeyManager* keys = ChestKeyManager::Instance();
    // RemoveKey returns false when the last key goes, so with three keys the third tap starts the
    // end-of-keys wait.
    if (keys && !keys->RemoveKey()) StartRoutine(EndKeyIE());
}

// With the constants 100 and 5, n is 20 and the draw runs from 5 to 19, giving 25 to 95 in steps
// of 5. The fallback matters only for smaller constants: at a maximum of 15, n is 3, so a draw of
// 0 is possible and becomes 10.
int ChanceChestManager::GetRandomCoin() const {
    const int n = _maxNumberOfCoin / _coefficient;
    const int prize = Random::Range(n / 4, n) * _coefficient;
    return prize < 1 ? 2 * _coefficient : prize;
}

Routine ChanceChestManager::GivePrizeIE(ChanceChest& chanceChest) {
    Ref<ChanceChest> chest(&chanceChest);
    chanceChest.Open();
    co_await WaitSeconds{0.5f};
    // The chest may have been destroyed during the wait, so the Ref is tested before the chest is
    // used again.
    if (!chest) co_return;
    const int prize = GetRandomCoin();
    if (UiText* text = chest->CoinText()) text->text = std::string("+").append(std::to_string(prize));
    if (CoinManager* coins = CoinManager::Instance()) coins->AddCoin(prize, chest->CinTransform());
}

Routine ChanceChestManager::EndKeyIE() {
    // The offer belongs to the visit that spent the keys; once the panel has closed (or
    // opened anew) it is not shown.
    const int visit = _visit;
    // The second time the keys run out there is no further offer, and the panel closes by itself
    // after 2 seconds.
    if (_keyIsFulled) {
        co_await WaitSeconds{2.0f};
        if (visit == _visit) CloseChanceChestPanel();
        co_return;
    }
    co_await WaitSeconds{1.5f};
    if (visit != _visit) co_return;
    SetActive(fullKeyButtonObject, true);
    co_await WaitSeconds{3.5f};
    // Comes 5 seconds after the wait began. A refill does not change _visit, so _keyIsFulled needs
    // its own test, or the button would come back on a refilled panel.
    if (visit == _visit && !_keyIsFulled) SetActive(loseItButtonObject, true);
}

void ChanceChestManager::FullKey() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<ChanceChestManager> self(this);
    ads->ShowRewardedAd([self] {
        if (self) self->KeysRefilled();
    });
}

void ChanceChestManager::KeysRefilled() {
    if (ChestKeyManager* keys = ChestKeyManager::Instance())
        keys->FullKey(keyPosition ? keyPosition->Position() : Vec3(0.0f));
    _keyIsFulled = true;
    SetActive(fullKeyButtonObject, false);
    SetActive(loseItButtonObject, false);
    for (ChanceChest* chest : chanceChests)
        if (chest) chest->HideOpenChestButton();
}

void ChanceChestManager::CloseChanceChestPanel() {
    ++_visit;
    _keyIsFulled = false;
    SetActive(chanceChestPanel, false);
}

}   // namespace br
