#pragma once
#include "game/flow/Singleton.h"
#include "platform/core/EventList.h"

namespace br {

// Vibrates the device through the platform's vibration service, only while vibration is on.
class VibrationManager : public Singleton<VibrationManager> {
public:
    void VerySmallVibration() { Vibrate(20); }
    void SmallVibration() { Vibrate(25); }
    void NormalVibration() { Vibrate(40); }
    void BigVibration() { Vibrate(60); }
    void Vibrate(long milliseconds);
    // False until the settings first announce the switch.
    bool canVibrate() const { return _canVibrate; }

    void OnCreate() override;

private:
    bool _canVibrate = false;
    Subscription _subscription;   // released with the component
};

}   // namespace br
