/*
 * Paints renderers, images and outlines from the material of a stored colour slot. Init stores the
 * slot, subscribes to colour changes and paints; each later change calls Set, which looks the
 * material up afresh.
 */
#include "game/appearance/ColorSelector.h"

#include "game/appearance/Extensions.h"
#include "game/resources/ResourcesManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/UiImage.h"

namespace br {

void ColorSelector::Init(int skinNumber) {
    _skinNumber = skinNumber;
    // One subscription per selector: every further one would only repeat the same recolouring,
    // and pooled bricks are initialised again and again.
    if (!_skinManager) {
        // The reference is also empty once its manager is gone, so an old subscription is dropped
        // before a new one is made.
        _subscription.Release();
        if (SkinManager* skins = SkinManager::Instance()) {
            _skinManager = skins;
            _subscription = skins->SubscribeChangeSkinEvent([this](int number) { Set(number); }, SkinType::Color);
        }
    }
    Set(SkinManager::Instance() ? SkinManager::Instance()->GetSkinNumber(SkinType::Color) : 0);
}

void ColorSelector::Set(int) {
    std::shared_ptr<Material> m = GetMaterial();
    for (MeshRenderer* renderer : renderers)
        if (renderer) renderer->SetSharedMaterial(m);
    // By now the renderers have taken the null material, while images and outlines keep their
    // colours.
    if (!m) return;
    for (UiImage* image : images)
        if (image) image->color = m->mainColor.WithAlpha(image->color.a);
    const Color outline = Extensions::Darker(m->mainColor, 0.5f);
    for (Outline* o : outlines)
        if (o) o->outlineColor = outline;
}

std::shared_ptr<Material> ColorSelector::GetMaterial() const {
    // A negative slot is itself the material number and skips the skin manager; other slots are
    // mapped by it, or use material 0 when there is none.
    if (_skinNumber < 0) return ResourcesManager::GetMaterial(_skinNumber);
    const SkinManager* skins = SkinManager::Instance();
    return ResourcesManager::GetMaterial(skins ? skins->GetColorSkinNumber(SkinType::Color, _skinNumber) : 0);
}

void ColorSelector::OnDestroy() {
    // The callback holds a plain pointer to this component, so it must not outlive it.
    _subscription.Release();
    _skinManager = Ref<SkinManager>();
}

}   // namespace br
