#pragma once
#include "platform/services/VibrationService.h"

namespace br {

// The desktop build's vibration. A desktop has no motor; rumbling a connected gamepad is the
// window layer's job, so until then the calls are accepted and do nothing.
class DesktopVibration : public VibrationService {
public:
    void Init() override;
    void Vibrate(long milliseconds) override;
};

}   // namespace br
