#pragma once
#include <vector>

#include "platform/services/VibrationService.h"

namespace br {

// Test double: remembers every call, in order.
class RecordingVibration : public VibrationService {
public:
    void Init() override;
    void Vibrate(long milliseconds) override;

    int InitCount() const { return _initCount; }
    // Durations of the Vibrate calls, oldest first.
    const std::vector<long>& Vibrations() const { return _vibrations; }
    void Clear();

private:
    int _initCount = 0;
    std::vector<long> _vibrations;
};

}   // namespace br
