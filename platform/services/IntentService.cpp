/*
 * Uninstalls an intent service from Services when it is destroyed.
 */
#include "platform/services/IntentService.h"

#include "platform/services/Services.h"

namespace br {

IntentService::~IntentService() { Services::Forget(this); }

}   // namespace br
