#pragma once

namespace br {

class VibrationService;

// Where game code reaches the platform's services. Each accessor gives the implementation
// installed with its setter, or the desktop one when none is (or after SetX(nullptr)).
// Setters do not take ownership: the caller keeps the object alive while it is installed;
// a service destroyed while installed removes itself, and the desktop one takes over.
//
// Ads, local notifications, analytics, store intents and opening web addresses join here the
// same way: an interface beside VibrationService, a desktop implementation, a recording
// double, and an accessor/setter pair below.
class Services {
public:
    static VibrationService& Vibration();
    static void SetVibration(VibrationService* service);

    // Called by a service's destructor: uninstalls it wherever it is installed.
    static void Forget(const void* service);
};

} // namespace br
