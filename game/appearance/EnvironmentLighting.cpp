/*
 * Copies the sky settings of a ground number into the scene's lighting. Changes arrive through a
 * subscription made at creation, while OnStart fetches the ground that is already current, since a
 * subscriber hears only later announcements.
 */
#include "game/appearance/EnvironmentLighting.h"

#include "game/appearance/EnvironmentManager.h"
#include "platform/render/SceneLighting.h"

namespace br {

void EnvironmentLighting::Set(int groundNumber) {
    // The bounds are checked before the cast, as a negative number would become a huge index.
    if (!lighting || groundNumber < 0 || groundNumber >= static_cast<int>(skies.size())) return;
    const GroundSky& sky = skies[static_cast<std::size_t>(groundNumber)];
    lighting->skyHorizon = sky.horizon;
    lighting->skyZenith = sky.zenith;
    lighting->lightColor = sky.light;
    lighting->skyAmbient = sky.skyAmbient;
    lighting->groundAmbient = sky.groundAmbient;
    lighting->stars = sky.stars;
    lighting->sunSize = sky.sunSize;
    lighting->sunColor = sky.sunColor;
}

void EnvironmentLighting::OnCreate() {
    EnvironmentManager* manager = EnvironmentManager::Instance();
    if (!manager) return;
    _subscription = manager->SubscribeOnChangeEnvironmentEvent([this](int groundNumber) { Set(groundNumber); });
}

void EnvironmentLighting::OnStart() {
    if (const EnvironmentManager* manager = EnvironmentManager::Instance()) Set(manager->groundNumber());
}

// The callback captures `this`, so it must not be called once the component is gone.
void EnvironmentLighting::OnDestroy() { _subscription.Release(); }

}   // namespace br
