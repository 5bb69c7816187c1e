#pragma once
#include "platform/services/VibrationService.h"

namespace br {

class SdlInput;

// Vibration requests as rumble of the gamepad the player uses; nothing without one (a
// desktop has no motor of its own).
class GamepadRumble : public VibrationService {
public:
    explicit GamepadRumble(const SdlInput& input) : _input(input) {}
    void Init() override {}
    void Vibrate(long milliseconds) override;

private:
    const SdlInput& _input;
};

}   // namespace br
