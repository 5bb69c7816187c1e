/*
 * Resolves each platform service to the installed implementation or to a desktop default. A setter
 * just stores a pointer and the accessor looks at it on each call, so a change takes effect at the
 * next access. References obtained earlier still point to the previous object.
 */
#include "platform/services/Services.h"

#include "platform/services/DesktopAnalytics.h"
#include "platform/services/DesktopIntents.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/DesktopVibration.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace br {
namespace {
// Not owned; null selects the desktop default. Being constant-initialised, these pointers are
// already null before any dynamic initialiser runs.
VibrationService* gVibration = nullptr;
AdService* gAds = nullptr;
NotificationService* gNotifications = nullptr;
AnalyticsService* gAnalytics = nullptr;
IntentService* gIntents = nullptr;
UrlService* gUrls = nullptr;

// The desktop ones live until the end of the program and are made on first use.
template <class T> T& Default() {
    // One instance per T. If a replacement is installed before the first access, the desktop
    // service is not constructed at that access.
    static T desktop;
    return desktop;
}
}   // namespace

VibrationService& Services::Vibration() { return gVibration ? *gVibration : Default<DesktopVibration>(); }
void Services::SetVibration(VibrationService* service) { gVibration = service; }

AdService& Services::Ads() { return gAds ? *gAds : Default<SimulatedAdNetwork>(); }
void Services::SetAds(AdService* service) { gAds = service; }

NotificationService& Services::Notifications() {
    return gNotifications ? *gNotifications : Default<DesktopNotifications>();
}
void Services::SetNotifications(NotificationService* service) { gNotifications = service; }

AnalyticsService& Services::Analytics() { return gAnalytics ? *gAnalytics : Default<DesktopAnalytics>(); }
void Services::SetAnalytics(AnalyticsService* service) { gAnalytics = service; }

IntentService& Services::Intents() { return gIntents ? *gIntents : Default<DesktopIntents>(); }
void Services::SetIntents(IntentService* service) { gIntents = service; }

UrlService& Services::Urls() { return gUrls ? *gUrls : Default<DesktopUrlOpener>(); }
void Services::SetUrls(UrlService* service) { gUrls = service; }

// Runs while the service is being destroyed, so it compares addresses and must not call into the
// object. A service that was never installed matches no pointer and changes nothing.
void Services::Forget(const void* service) {
    if (gVibration == service) gVibration = nullptr;
    if (gAds == service) gAds = nullptr;
    if (gNotifications == service) gNotifications = nullptr;
    if (gAnalytics == service) gAnalytics = nullptr;
    if (gIntents == service) gIntents = nullptr;
    if (gUrls == service) gUrls = nullptr;
}

}   // namespace br
