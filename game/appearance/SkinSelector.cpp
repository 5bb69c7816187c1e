/*
 * Shows the one object whose index equals the current skin number and hides the others. OnStart
 * subscribes to the skin type's change event, and each event leads back to Set.
 */
#include "game/appearance/SkinSelector.h"

#include "platform/scene/SceneObject.h"

namespace br {

void SkinSelector::OnStart() {
    // Neither following the player nor an opponent: the objects keep the editor's visibility.
    if (!subscribeSelectedSkin && randomSkinIndex <= 0) return;
    SkinManager* skinManager = SkinManager::Instance();
    if (!skinManager) return;
    _skinManager = skinManager;
    _subscription = skinManager->SubscribeChangeSkinEvent([this](int number) { Set(number); }, skinType);
    // The event reports only later changes, so the present skin is applied here.
    Set(skinManager->GetSkinNumber(skinType));
}

void SkinSelector::OnDestroy() {
    _subscription.Release();
    _skinManager = Ref<SkinManager>();
}

void SkinSelector::Set(int number) {
    // For an opponent the number passed in is the player's, so it is replaced by the one drawn for
    // that slot.
    if (randomSkinIndex > 0)
        if (SkinManager* skinManager = _skinManager.Get())
            number = skinManager->GetColorSkinNumber(skinType, randomSkinIndex);
    for (SceneObject* skin : skins)
        if (skin) skin->SetActive(false);
    // A number outside the list leaves all objects hidden.
    if (number >= 0 && static_cast<std::size_t>(number) < skins.size() && skins[number]) skins[number]->SetActive(true);
}

}   // namespace br
