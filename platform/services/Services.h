#pragma once

namespace br {

class AdService;
class AnalyticsService;
class IntentService;
class NotificationService;
class UrlService;
class VibrationService;

// Where game code reaches the platform's services. Each accessor gives the implementation
// installed with its setter, or the desktop one when none is (or after SetX(nullptr)).
// Setters do not take ownership: the caller keeps the object alive while it is installed;
// a service destroyed while installed removes itself, and the desktop one takes over.
class Services {
public:
    static VibrationService& Vibration();
    static void SetVibration(VibrationService* service);

    // Desktop: the simulated ad network (assets/config/ads.json).
    static AdService& Ads();
    static void SetAds(AdService* service);

    // Desktop: notifications.json in the data directory.
    static NotificationService& Notifications();
    static void SetNotifications(NotificationService* service);

    // Desktop: analytics.jsonl in the data directory.
    static AnalyticsService& Analytics();
    static void SetAnalytics(AnalyticsService* service);

    // Desktop: the intent is logged.
    static IntentService& Intents();
    static void SetIntents(IntentService* service);

    // Desktop: xdg-open.
    static UrlService& Urls();
    static void SetUrls(UrlService* service);

    // Called by a service's destructor: uninstalls it wherever it is installed.
    static void Forget(const void* service);
};

}   // namespace br
