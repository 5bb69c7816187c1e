/*
 * Writes the intent's action, data and package to the log and starts nothing.
 */
#include "platform/services/DesktopIntents.h"

#include "platform/core/Log.h"

namespace br {

void DesktopIntents::StartActivity(const AndroidIntent& intent) {
    Log::Info("Would start activity: action " + intent.action + ", data " + intent.data + ", package " +
              intent.package);
}

} // namespace br
