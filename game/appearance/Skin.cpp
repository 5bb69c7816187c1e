#include "game/appearance/Skin.h"

#include "game/appearance/SkinItem.h"
#include "game/persistence/SkinData.h"
#include "platform/core/Log.h"

namespace br {

void Skin::Init(SkinData& skinData, CheckIsLockFn checkIsLock, UnlockFn unlock, SelectFn select) {
    // A fresh record's array is empty. A stored array shorter than the catalogue (items were
    // added in an update) keeps the flags it has, so nothing bought is lost.
    if (skinData.skins.size() < skinItems.size()) skinData.skins.resize(skinItems.size(), false);

    SkinData* data = &skinData;
    for (std::size_t i = 0; i < skinItems.size(); ++i) {
        SkinItem* item = skinItems[i];
        if (!item) continue;
        const int index = static_cast<int>(i);
        item->Init([checkIsLock, data, index] { return checkIsLock(*data, index); },
                   [unlock, data, index] { unlock(*data, index); },
                   [this, select, data, index] {
                       select(*data, index, skinItems);
                       InvokeEvent(index);
                   });
    }

    const int selected = skinData.intSkinNumber();
    if (selected >= 0 && static_cast<std::size_t>(selected) < skinItems.size() && skinItems[selected]) {
        skinItems[selected]->SetSelectedObject(true);
    } else if (!skinItems.empty()) {
        Log::Warning("Skin: selected skin " + skinData.skinNumber + " is not in a catalogue of " +
                     std::to_string(skinItems.size()));
    }
}

}   // namespace br
