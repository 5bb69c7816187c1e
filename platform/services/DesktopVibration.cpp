/*
 * Accepts vibration calls and does nothing, whatever duration is given.
 */
#include "platform/services/DesktopVibration.h"

namespace br {

void DesktopVibration::Init() {}
void DesktopVibration::Vibrate(long milliseconds) { (void)milliseconds; }

}   // namespace br
