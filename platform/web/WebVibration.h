#pragma once
#include "platform/services/VibrationService.h"

namespace br {

// Vibration through the browser's Vibration API, where it has one (phones' Chrome and
// Firefox do; Safari and desktops do not, and then nothing happens).
class WebVibration : public VibrationService {
public:
    ~WebVibration() override;
    void Init() override;
    void Vibrate(long milliseconds) override;
    bool Available() const { return _available; }

private:
    bool _available = false;
};

}   // namespace br
