#pragma once
#include <chrono>
#include <span>
#include <string>

namespace br {

// One local notification as the game hands it over: shown `delay` after it is sent.
struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::seconds delay{0};
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
};

// The device's local notifications: scheduled ones stay with the platform until they are
// shown or cancelled, also across runs of the game.
class NotificationService {
public:
    virtual ~NotificationService();
    virtual void Init() = 0;
    // Cancels every notification this app has scheduled.
    virtual void CancelAll() = 0;
    virtual void Send(const LocalNotification& notification) = 0;
    // CancelAll, then a Send of each in order. A platform that keeps its list in a file
    // writes it once rather than after every step.
    virtual void Reschedule(std::span<const LocalNotification> notifications);
};

}   // namespace br
