/*
 * Chooses the renderer's material list from the ground number. Init finds the renderer, subscribes
 * to environment changes and applies the current ground, or ground 0 when there is no manager;
 * later changes go straight to Set.
 */
#include "game/appearance/GroundColorSelector.h"

#include "game/appearance/EnvironmentManager.h"
#include "game/resources/ResourcesManager.h"
#include "platform/render/MeshRenderer.h"

namespace br {

void GroundColorSelector::Init() {
    if (_initialized) return;
    // An early Init call is followed by the one from OnStart; the flag prevents a second
    // subscription.
    _initialized = true;
    _groundRenderer = GetComponent<MeshRenderer>();
    int ground = 0;
    if (EnvironmentManager* environment = EnvironmentManager::Instance()) {
        _environmentManager = environment;
        _subscription = environment->SubscribeOnChangeEnvironmentEvent([this](int groundNumber) { Set(groundNumber); });
        ground = environment->groundNumber();
    }
    Set(ground);
}

void GroundColorSelector::Set(int groundNumber) {
    if (!_groundRenderer) return;
    const auto [wall, floor, bridge] = ResourcesManager::GetGroundMaterials(groundNumber);
    // The list order must match the renderer's material slots, so both flags have to be set before
    // Init runs.
    if (itsGroundBridge)
        _groundRenderer->materials = {bridge};
    else if (floorIsFirst)
        _groundRenderer->materials = {floor, wall};
    else
        _groundRenderer->materials = {wall, floor};
}

void GroundColorSelector::OnStart() { Init(); }

void GroundColorSelector::OnDestroy() { _subscription.Release(); }

}   // namespace br
