#pragma once
#include <functional>

#include "platform/scene/Component.h"

namespace br {

class SceneObject;

// One entry of a skin catalogue: a skin with a price that is locked, unlocked or selected.
// Its catalogue (Skin) hands it callbacks bound to its skin number. The shop's buttons, price
// label and purchase are wired on top of this by the shop panel.
class SkinItem : public Component {
public:
    SceneObject* unlockObject = nullptr;     // editor: shown while unlocked
    SceneObject* lockObject = nullptr;       // editor: shown while locked
    SceneObject* selectedObject = nullptr;   // editor: marker of the selected skin
    int price = 0;                           // editor: coins; 0 or less is free

    // Called once by the catalogue. A free item still locked is unlocked and selected here.
    void Init(std::function<bool()> checkIsLock, std::function<void()> unlock, std::function<void()> select);
    void SetSelectedObject(bool value);

    // Nothing happens for a locked item; otherwise the catalogue stores and announces the
    // choice, then this item shows its marker.
    void Select();
    // Unlocks through the catalogue (which saves); the purchase itself is the shop's.
    void Unlock();
    // Without callbacks (before Init) an item counts as locked.
    bool IsLocked() const;
    void UpdateSkinItemStatus();

    void OnStart() override;

private:
    void SetLock(bool value);

    std::function<bool()> _checkIsLock;
    std::function<void()> _unlock;
    std::function<void()> _select;
};

} // namespace br
