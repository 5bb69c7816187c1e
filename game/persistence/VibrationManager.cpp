/*
 * Keeps its own copy of the vibration switch, updated by each Settings announcement, and passes a
 * request to the platform service only while that copy is true.
 */
#include "game/persistence/VibrationManager.h"

#include "game/persistence/Settings.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/services/VibrationService.h"

namespace br {

void VibrationManager::OnCreate() {
    Singleton<VibrationManager>::OnCreate();
    if (Settings* settings = GetScene().FindComponent<Settings>()) {
        Ref<VibrationManager> self(this);
        _subscription = settings->SubscribeChangeVibrationStatusEvent([self](bool on) {
            if (self) self->_canVibrate = on;
        });
    } else {
        Log::Warning("VibrationManager: no active Settings in the scene; vibration stays off");
    }
    // Stands outside the branch, so the service is initialised with or without a Settings
    // component.
    Services::Vibration().Init();
}

// The fixed-length calls in the header come through here, so this one check covers them too.
void VibrationManager::Vibrate(long milliseconds) {
    if (_canVibrate) Services::Vibration().Vibrate(milliseconds);
}

}   // namespace br
