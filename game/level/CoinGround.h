#pragma once
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace br {

class Animator;
class AudioClip;
class BridgeController;
class GroundColorSelector;
class SceneObject;
class UiText;

// One coin ground (tag "CoinGround"): reached over its own bridge, labelled with its amount;
// reaching it shows its reward items and sets the level's reward to that amount.
class CoinGround : public Component {
public:
    using SetCoinCallback = std::function<void()>;

    BridgeController* bridgeController = nullptr;         // set by the level builder: the bridge onto this ground
    UiText* coinText = nullptr;                           // set by the assembly and the level builder: "+150"
    SceneObject* itemsObject = nullptr;                   // set by the level builder: children are the reward items
    GroundColorSelector* groundColorSelector = nullptr;   // set by the level builder
    const AudioClip* openChestSound = nullptr;            // set by the assembly and the level builder
    Animator* chestAnimator = nullptr;                    // set by the level builder: only on the last ground

    static constexpr float kItemInterval = 0.1f;   // seconds between two items appearing

    void Init(int numberOfCoins, SetCoinCallback setCoin, int stageNumber);
    // Only the first call has an effect: the items appear one by one, the chest (if any)
    // opens and the amount is reported.
    void ShowItems();
    // The ground with the chest, where the player's coin walk stops.
    bool itsLast() const { return chestAnimator != nullptr; }

    const std::vector<SceneObject*>& items() const { return _items; }

private:
    Routine ShowItemsIE();

    std::vector<SceneObject*> _items;
    SetCoinCallback _setCoin;
    bool _reached = false;
};

}   // namespace br
