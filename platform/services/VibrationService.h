#pragma once

namespace br {

// The device's vibration motor. Init is called once, before the first Vibrate; a device
// without a motor may ignore both.
class VibrationService {
public:
    virtual ~VibrationService();
    virtual void Init() = 0;
    virtual void Vibrate(long milliseconds) = 0;
};

}   // namespace br
