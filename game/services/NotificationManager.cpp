#include "game/services/NotificationManager.h"

#include "platform/core/Random.h"
#include "platform/services/NotificationService.h"
#include "platform/services/Services.h"

namespace br {
using namespace std::chrono_literals;

const std::array<std::chrono::seconds, NotificationManager::kReminders> NotificationManager::kDelays = {
    1h, 2h + 30min, 5h, 12h, 24h, 48h, 96h, 7 * 24h, 14 * 24h, 21 * 24h, 30 * 24h};

const std::array<NotificationManager::Message, 4> NotificationManager::kMessages = {{
    {"Let's have some fun 😁🥰", "Come into the game 🎮"},
    {"Game time 😍🎮", "Come and be the first in the race 🏃"},
    {"Everyone passed us 😭", "Please help us 🥺🙏"},
    {"There are many bricks here 😍", "Can you collect them all? 🤔"},
}};

void NotificationManager::OnStart() {
    NotificationService& notifications = Services::Notifications();
    notifications.Init();
    // The cancel and the eleven sends go over as one change: one write of the platform's list.
    std::array<LocalNotification, kReminders> fresh;
    SendNotifications(fresh);
    notifications.Reschedule(fresh);
}

void NotificationManager::SendNotifications(std::span<LocalNotification, kReminders> out) {
    for (std::size_t i = 0; i < kReminders; ++i) out[i] = SetNotifications(kDelays[i]);
}

LocalNotification NotificationManager::SetNotifications(std::chrono::seconds timeSpan) {
    // A new draw for each, so pairs may repeat; title and text always from one row.
    const Message& m = kMessages[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kMessages.size())))];
    return Notification(m.title, m.text, timeSpan);
}

LocalNotification NotificationManager::Notification(const std::string& title, const std::string& text,
                                                    std::chrono::seconds timeSpan) {
    return {title, text, timeSpan, kSmallIcon, kLargeIcon, ""};
}

}   // namespace br
