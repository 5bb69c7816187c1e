/*
 * Instantiates the decoration template of a ground number under this object and puts it on the
 * configured layer. OnStart subscribes and places the first copy; each later announcement that
 * finds a usable template adds another.
 */
#include "game/appearance/GroundItemSelector.h"

#include <cmath>

#include "game/appearance/EnvironmentManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

int GroundItemSelector::LayerOf(std::uint32_t mask) {
    // log2(0) is minus infinity, which has no int value, so the empty mask is answered first. A
    // mask of 512 gives 9.
    if (mask == 0) return 0;
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(mask))));
}

void GroundItemSelector::OnStart() {
    EnvironmentManager* environment = EnvironmentManager::Instance();
    if (environment) {
        _environmentManager = environment;
        _subscription = environment->SubscribeOnChangeEnvironmentEvent([this](int groundNumber) { Set(groundNumber); });
    }
    int ground = 0;
    if (environment) ground = isNextGround ? environment->nextGroundNumber() : environment->groundNumber();
    Set(ground);
}

void GroundItemSelector::OnDestroy() {
    _subscription.Release();
    _environmentManager = nullptr;
}

void GroundItemSelector::Set(int groundNumber) {
    if (isNextGround) {
        // Announcements carry the current ground, so a selector for the next group replaces the
        // argument with its own lookup.
        if (EnvironmentManager* environment = EnvironmentManager::Instance())
            groundNumber = environment->nextGroundNumber();
    }
    // The range tests come before Valid(), which would otherwise index outside `items`.
    if (groundNumber < 0 || static_cast<std::size_t>(groundNumber) >= items.size() ||
        !items[static_cast<std::size_t>(groundNumber)].Valid()) {
        Log::Warning("GroundItemSelector: no decoration for ground " + std::to_string(groundNumber));
        return;
    }
    SceneObject& copy = items[static_cast<std::size_t>(groundNumber)].Instantiate(GetScene(), &Object());
    const int layer = LayerOf(GroundItemLayerMask);
    copy.SetLayer(layer);
    // Reaches direct children only; objects nested deeper are not given the layer here.
    for (std::size_t i = 0; i < copy.ChildCount(); ++i) copy.Child(i)->SetLayer(layer);
}

}   // namespace br
