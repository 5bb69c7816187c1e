/*
 * Places one roulette picture for a strip parameter t: SetPosition derives its x, its opacity and
 * its highlight from that single value. Init must supply the two end positions first.
 */
#include "game/boosters/BoosterImage.h"

#include <algorithm>

#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/render/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace br {

void BoosterImage::Init(BoosterType boosterType, Vec3 startPosition, Vec3 endPosition) {
    _boosterType = boosterType;
    _startPosition = startPosition;
    _endPosition = endPosition;
    for (SceneObject* o : boosterObjects)
        if (o) o->SetActive(false);
    const auto index = static_cast<std::size_t>(boosterType);
    // The type's value is the index of its look; a value past the list shows none.
    if (index < boosterObjects.size() && boosterObjects[index]) boosterObjects[index]->SetActive(true);
}

float BoosterImage::Alpha(float t) {
    // A ramp up to t = 0.5 and down again, stretched so it crosses zero before the ends: t = 0.5
    // gives 1, t = 0.25 gives 0.375, t = 0.1 gives 0 and t = 0 gives -0.25.
    const float a = t <= 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
    return a < 0.0f ? -0.25f : std::min(a, 1.0f) * 1.25f - 0.25f;
}

bool BoosterImage::IsSelected() const {
    return selectedBackgroundImage && selectedBackgroundImage->Object().ActiveSelf();
}

void BoosterImage::SetPosition(float t) {
    SceneObject& self = Object();
    Vec3 p = self.LocalPosition();
    // Only x moves, and the clamp holds the picture at an end when t runs outside 0 to 1.
    p.x = _startPosition.x + std::clamp(t, 0.0f, 1.0f) * (_endPosition.x - _startPosition.x);
    self.SetLocalPosition(p);

    // Below zero near the ends: drawn fully transparent.
    const Color white(1.0f, 1.0f, 1.0f, Alpha(t));
    for (UiImage* image : {backgroundImage, selectedBackgroundImage, boosterImage})
        if (image) image->color = white;

    if (!selectedBackgroundImage) return;
    SceneObject& highlight = selectedBackgroundImage->Object();
    const bool centre = InCentre(t);
    // The highlight's own state serves as memory of the last call, so the tick plays on entering
    // the centre and not on each update there. It must therefore be read before SetActive below
    // changes it.
    if (centre && !highlight.ActiveSelf()) {
        if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(collisionSound);
        if (VibrationManager* vibration = VibrationManager::Instance()) vibration->VerySmallVibration();
    }
    if (highlight.ActiveSelf() != centre) highlight.SetActive(centre);
}

}   // namespace br
