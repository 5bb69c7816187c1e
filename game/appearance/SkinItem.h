#pragma once
#include <functional>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class AudioClip;
class SceneObject;
class UiButton;
class UiText;

// One entry of the skin shop: a skin with a price that is locked (bought with coins),
// unlocked (selected with its button) or selected (marked). Its catalogue (Skin) hands it
// callbacks bound to its skin number.
class SkinItem : public Component {
public:
    UiButton* buyButton = nullptr;           // set by the assembly
    UiButton* selectButton = nullptr;        // set by the assembly
    SceneObject* unlockObject = nullptr;     // set by the assembly: shown while unlocked
    SceneObject* lockObject = nullptr;       // set by the assembly: shown while locked
    SceneObject* selectedObject = nullptr;   // set by the assembly: marker of the selected skin
    UiText* priceText = nullptr;             // set by the assembly
    const AudioClip* buySound = nullptr;     // set by the assembly: played after a purchase
    int price = 0;                           // set by the assembly: coins; 0 or less is free

    // Called once by the catalogue: shows the price and wires the two buttons. A free item
    // still locked is unlocked and selected here.
    void Init(std::function<bool()> checkIsLock, std::function<void()> unlock, std::function<void()> select);
    void SetSelectedObject(bool value);

    // The buy button: with enough coins the price is paid and the skin unlocked, selected and
    // saved; otherwise the coin manager shows its not-enough-coins message and nothing
    // changes. An item already unlocked is only selected: nothing is paid twice.
    void Buy();
    // Nothing happens for a locked item; otherwise the catalogue stores and announces the
    // choice, then this item shows its marker.
    void Select();
    // Unlocks through the catalogue (which saves); the purchase itself is Buy.
    void Unlock();
    // Without callbacks (before Init) an item counts as locked.
    bool IsLocked() const;
    void UpdateSkinItemStatus();

    void OnStart() override;
    void OnDestroy() override;

private:
    void SetLock(bool value);

    std::function<bool()> _checkIsLock;
    std::function<void()> _unlock;
    std::function<void()> _select;
    // Where the click listeners live; a second Init reuses them.
    Ref<UiButton> _buyButton, _selectButton;
    Subscription _buyId, _selectId;
};

}   // namespace br
