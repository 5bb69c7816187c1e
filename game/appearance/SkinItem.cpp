/*
 * Drives one shop item through the three callbacks given to Init. The lock state is not kept here
 * but asked for on each use, so after an unlock UpdateSkinItemStatus must run to bring the lock
 * objects in line. Buy pays, then goes through Unlock and Select, the same steps a free item takes
 * in Init.
 */
#include "game/appearance/SkinItem.h"

#include <string>

#include "game/economy/CoinManager.h"
#include "game/persistence/SoundsManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {

void SkinItem::Init(std::function<bool()> checkIsLock, std::function<void()> unlock, std::function<void()> select) {
    _checkIsLock = std::move(checkIsLock);
    _unlock = std::move(unlock);
    _select = std::move(select);
    if (priceText) priceText->text = std::to_string(price);
    // Subscribes only once; the listener calls through the members, so a later Init still takes
    // effect with its new callbacks.
    if (buyButton && !_buyButton) {
        _buyButton = buyButton;
        _buyId = buyButton->onClick.Subscribe([this] { Buy(); });
    }
    if (selectButton && !_selectButton) {
        _selectButton = selectButton;
        _selectId = selectButton->onClick.Subscribe([this] { Select(); });
    }
    if (price <= 0 && IsLocked()) {
        // Unlock has to come first, because Select returns at once for a locked item.
        Unlock();
        Select();
    }
    UpdateSkinItemStatus();
}

void SkinItem::OnDestroy() {
    // The click listeners capture this item, so they must not outlive it.
    _buyId.Release();
    _selectId.Release();
    _buyButton = nullptr;
    _selectButton = nullptr;
}

void SkinItem::SetSelectedObject(bool value) {
    if (selectedObject) selectedObject->SetActive(value);
}

void SkinItem::Buy() {
    if (!IsLocked()) {
        Select();
        return;
    }
    CoinManager* coins = CoinManager::Instance();
    if (!coins || !coins->CheckAmountCoin(price)) return;
    coins->RemoveCoin(price);
    Unlock();
    Select();
    UpdateSkinItemStatus();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(buySound);
}

void SkinItem::Select() {
    if (IsLocked()) return;
    // The callback goes first: SkinManager::Select clears the marker on the items it is given,
    // which would wipe one set earlier.
    if (_select) _select();
    SetSelectedObject(true);
}

void SkinItem::Unlock() {
    if (_unlock) _unlock();
}

bool SkinItem::IsLocked() const { return _checkIsLock ? _checkIsLock() : true; }

void SkinItem::UpdateSkinItemStatus() { SetLock(IsLocked()); }

void SkinItem::OnStart() { UpdateSkinItemStatus(); }

void SkinItem::SetLock(bool value) {
    if (lockObject) lockObject->SetActive(value);
    if (unlockObject) unlockObject->SetActive(!value);
}

}   // namespace br
