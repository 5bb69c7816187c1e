/*
 * Counts Init calls and stores durations instead of vibrating; Clear resets both for reuse.
 */
#include "tests/support/services/RecordingVibration.h"

namespace br {

void RecordingVibration::Init() { ++_initCount; }
void RecordingVibration::Vibrate(long milliseconds) { _vibrations.push_back(milliseconds); }
void RecordingVibration::Clear() {
    _initCount = 0;
    _vibrations.clear();
}

}   // namespace br
