#include "platform/services/NotificationService.h"

#include "platform/services/Services.h"

namespace br {

NotificationService::~NotificationService() { Services::Forget(this); }

}   // namespace br
