#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

namespace br {

// A notification waiting for its time.
struct ScheduledNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point due;
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
};

// The desktop build's notifications. A desktop has no notification tray to schedule into,
// so the scheduled reminders are kept where they can be seen: notifications.json in the data
// directory, a JSON array of {title, text, due (UTC, ISO 8601), smallIcon, largeIcon,
// customData}. The file is replaced atomically after every change (through the shared
// writer, which coalesces a burst of changes); reminders whose time has
// passed count as shown and are dropped when the service starts.
class DesktopNotifications : public NotificationService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The wall clock, and the data directory as it is when Init runs.
    DesktopNotifications();
    // For tests: a chosen clock and, unless empty, a chosen directory.
    explicit DesktopNotifications(Clock clock, std::filesystem::path directory = {});

    // Reads the reminders still pending from an earlier run.
    void Init() override;
    void CancelAll() override;
    void Send(const LocalNotification& notification) override;
    void Reschedule(std::span<const LocalNotification> notifications) override;

    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }
    std::filesystem::path File() const;

    static constexpr const char* kFileName = "notifications.json";

private:
    void Add(const LocalNotification& notification);
    void Write();

    Clock _clock;
    std::filesystem::path _directory;
    std::filesystem::path _initDirectory;   // resolved at Init when none was chosen
    std::vector<ScheduledNotification> _scheduled;
    std::set<int> _loggedFailures;
};

}   // namespace br
