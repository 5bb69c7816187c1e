/*
 * Uninstalls a notification service when it is destroyed, and builds the default Reschedule from
 * CancelAll and Send.
 */
#include "platform/services/NotificationService.h"

#include "platform/services/Services.h"

namespace br {

NotificationService::~NotificationService() { Services::Forget(this); }

void NotificationService::Reschedule(std::span<const LocalNotification> notifications) {
    CancelAll();
    for (const LocalNotification& n : notifications) Send(n);
}

}   // namespace br
