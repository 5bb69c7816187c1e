#include "platform/services/VibrationService.h"

#include "platform/services/Services.h"

namespace br {

// A service destroyed while registered must not be reached through Services afterwards.
VibrationService::~VibrationService() { Services::Forget(this); }

}   // namespace br
