/*
 * Gives progression statuses their text names, with "?" for a value outside the enum, and has
 * Services forget a service being destroyed.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/services/Services.h"

namespace br {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    return "?";
}

AnalyticsService::~AnalyticsService() { Services::Forget(this); }

}   // namespace br
