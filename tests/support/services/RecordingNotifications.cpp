/*
 * Logs calls by name and stores each notification twice, in a full history and in the current
 * schedule.
 */
#include "tests/support/services/RecordingNotifications.h"

namespace br {

void RecordingNotifications::Init() { _calls.push_back("Init"); }

void RecordingNotifications::CancelAll() {
    _calls.push_back("CancelAll");
    // _sent is kept, so a test can still see what was cancelled.
    _scheduled.clear();
}

void RecordingNotifications::Send(const LocalNotification& notification) {
    _calls.push_back("Send");
    _sent.push_back(notification);
    _scheduled.push_back(notification);
}

void RecordingNotifications::Clear() {
    _calls.clear();
    _sent.clear();
    _scheduled.clear();
}

}   // namespace br
