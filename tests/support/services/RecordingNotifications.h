#pragma once
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

namespace br {

// Test double: logs every call in order ("Init", "CancelAll", "Send") and keeps the
// scheduled set as the platform would (CancelAll empties it, Send adds one).
class RecordingNotifications : public NotificationService {
public:
    void Init() override;
    void CancelAll() override;
    void Send(const LocalNotification& notification) override;

    const std::vector<std::string>& Calls() const { return _calls; }
    // Everything sent, across cancels, oldest first.
    const std::vector<LocalNotification>& Sent() const { return _sent; }
    // What is scheduled now.
    const std::vector<LocalNotification>& Scheduled() const { return _scheduled; }
    void Clear();

private:
    std::vector<std::string> _calls;
    std::vector<LocalNotification> _sent;
    std::vector<LocalNotification> _scheduled;
};

}   // namespace br
