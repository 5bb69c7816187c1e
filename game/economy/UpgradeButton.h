#pragma once
#include <functional>
#include <vector>

#include "game/economy/UpgradeType.h"
#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class SceneObject;
class UiButton;
class UiText;

// The interface button of one upgrade: title, level and price labels, an ad badge, a
// maximum-level badge, and an affordable and an unaffordable look. It stays clickable in
// every state; what a click does is the manager's purchase handed over in Init.
class UpgradeButton : public Component {
public:
    UiButton* button = nullptr;    // set by the assembly
    UiText* titleText = nullptr;   // set by the assembly
    UiText* levelText = nullptr;   // set by the assembly
    UiText* priceText = nullptr;   // set by the assembly
    SceneObject* adObject =
        nullptr;   // set by the assembly and the level builder: shown while an ad buys the next level
    SceneObject* maxObject = nullptr;           // set by the assembly: shown at the table's last level
    std::vector<SceneObject*> enableObjects;    // set by the assembly: the affordable look
    std::vector<SceneObject*> disableObjects;   // set by the assembly: the unaffordable look

    void Init(std::function<void()> upgrade, UpgradeType upgradeType);
    // `levelNumber` is the level as shown (the saved level + 1). The unaffordable look is
    // never shown at the maximum.
    void UpdateValues(int price, int levelNumber, bool ad, bool isMax, bool disable);
    // The purchase handed over in Init; nothing before it.
    void Click();

    void OnCreate() override;
    void OnDestroy() override;

private:
    std::function<void()> _upgrade;
    Ref<UiButton> _button;   // where the click listener lives
    Subscription _clickId;
};

}   // namespace br
