#pragma once
#include <array>
#include <chrono>
#include <span>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/NotificationService.h"

namespace br {

// At every start, replaces the reminders scheduled before by eleven fresh ones, from an
// hour to thirty days ahead, each with a randomly drawn title and text.
class NotificationManager : public Component {
public:
    void OnStart() override;

    struct Message {
        const char* title;
        const char* text;
    };
    static constexpr std::size_t kReminders = 11;
    static const std::array<std::chrono::seconds, kReminders> kDelays;
    static const std::array<Message, 4> kMessages;
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kLargeIcon = "icon_1";

private:
    void SendNotifications(std::span<LocalNotification, kReminders> out);
    LocalNotification SetNotifications(std::chrono::seconds timeSpan);
    LocalNotification Notification(const std::string& title, const std::string& text, std::chrono::seconds timeSpan);
};

}   // namespace br
