#include "platform/services/Services.h"

#include "platform/services/DesktopVibration.h"

namespace br {
namespace {
VibrationService* gVibration = nullptr;

VibrationService& DefaultVibration() {
    static DesktopVibration desktop;
    return desktop;
}
} // namespace

VibrationService& Services::Vibration() { return gVibration ? *gVibration : DefaultVibration(); }
void Services::SetVibration(VibrationService* service) { gVibration = service; }

void Services::Forget(const void* service) {
    if (gVibration == service) gVibration = nullptr;
}

} // namespace br
