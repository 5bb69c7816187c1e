#pragma once
#include <vector>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class ChanceChest;
class SceneObject;
class UiButton;

// The chance chest panel: opened at a level load while 3 keys are held; each tap on a chest
// spends a key on a random coin prize. Once the keys are spent, a rewarded ad can refill them
// once per visit, or the player leaves. Its object owns the panel and must stay active: the
// prize and end-of-keys waits are its routines.
class ChanceChestManager : public Component {
public:
    static constexpr int _maxNumberOfCoin = 100;
    static constexpr int _coefficient = 5;

    std::vector<ChanceChest*> chanceChests;       // set by the assembly
    SceneObject* chanceChestPanel = nullptr;      // set by the assembly
    SceneObject* fullKeyButtonObject = nullptr;   // set by the assembly
    SceneObject* loseItButtonObject = nullptr;    // set by the assembly
    UiButton* fullKeyButton = nullptr;            // set by the assembly
    UiButton* loseItButton = nullptr;             // set by the assembly
    SceneObject* keyPosition = nullptr;           // set by the assembly: where refilled keys start

    // On every LoadLevel: opens the panel when 3 keys are held.
    void ShowChanceChestPanel();
    void InitChests();
    // A chest's tap: opens it and spends a key, if one is held.
    void GivePrize(ChanceChest& chanceChest);
    // 25, 30, ... 95 coins, each equally likely.
    int GetRandomCoin() const;
    // Full-key button: a rewarded ad refills the keys.
    void FullKey();
    void CloseChanceChestPanel();

    bool keyIsFulled() const { return _keyIsFulled; }

    void OnCreate() override;

private:
    void RemoveKey();
    Routine GivePrizeIE(ChanceChest& chanceChest);
    Routine EndKeyIE();
    void KeysRefilled();

    bool _keyIsFulled = false;
    int _visit = 0;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
