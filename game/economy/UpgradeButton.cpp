/*
 * Shows one upgrade's state and passes clicks on to the purchase given in Init. It decides nothing
 * about prices itself: UpdateValues receives finished flags and only switches objects on and off.
 * Label and badge fields may be null and are then skipped.
 */
#include "game/economy/UpgradeButton.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {
void Show(SceneObject* object, bool value) {
    if (object) object->SetActive(value);
}
}   // namespace

void UpgradeButton::OnCreate() {
    if (!button) return;
    _button = button;
    // The listener holds a bare `this`, so OnDestroy must release it.
    _clickId = button->onClick.Subscribe([this] { Click(); });
}

void UpgradeButton::OnDestroy() {
    _clickId.Release();
    _button = nullptr;
}

void UpgradeButton::Init(std::function<void()> upgrade, UpgradeType upgradeType) {
    _upgrade = std::move(upgrade);
    if (titleText) titleText->text = UpgradeTypeName(upgradeType);
}

void UpgradeButton::Click() {
    if (_upgrade) _upgrade();
}

void UpgradeButton::UpdateValues(int price, int levelNumber, bool ad, bool isMax, bool disable) {
    if (priceText) priceText->text = std::to_string(price);
    if (levelText) levelText->text = std::to_string(levelNumber);
    Show(adObject, ad);
    Show(maxObject, isMax);
    // The two looks are exact opposites, so one is always chosen. At the maximum the affordable
    // one wins, even when `disable` is true.
    const bool unaffordable = disable && !isMax;
    for (SceneObject* o : disableObjects) Show(o, unaffordable);
    for (SceneObject* o : enableObjects) Show(o, !unaffordable);
}

}   // namespace br
