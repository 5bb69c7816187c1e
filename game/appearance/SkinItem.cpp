#include "game/appearance/SkinItem.h"

#include "platform/scene/SceneObject.h"

namespace br {

void SkinItem::Init(std::function<bool()> checkIsLock, std::function<void()> unlock, std::function<void()> select) {
    _checkIsLock = std::move(checkIsLock);
    _unlock = std::move(unlock);
    _select = std::move(select);
    if (price <= 0 && IsLocked()) {
        Unlock();
        Select();
    }
    UpdateSkinItemStatus();
}

void SkinItem::SetSelectedObject(bool value) {
    if (selectedObject) selectedObject->SetActive(value);
}

void SkinItem::Select() {
    if (IsLocked()) return;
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

} // namespace br
