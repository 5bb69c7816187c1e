/*
 * Checks the registry that hands out the game's services. A slot answers with its desktop service
 * until a test installs another one, and goes back to it when that one is uninstalled or
 * destroyed, without disturbing the other slots. The registry is reached through static functions
 * and outlives a test, so a test must leave its slots empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/DesktopAnalytics.h"
#include "platform/services/DesktopIntents.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tests/support/services/RecordingAds.h"
#include "tests/support/services/RecordingAnalytics.h"
#include "tests/support/services/RecordingIntents.h"
#include "tests/support/services/RecordingNotifications.h"
#include "tests/support/services/RecordingUrls.h"

namespace br {
namespace {

// Each service: the desktop one by default, an installed one while installed, and the desktop
// one again once the installed one is uninstalled or destroyed.
template <class Interface, class Desktop, class Double> void CheckSlot(Interface& (*get)(), void (*set)(Interface*)) {
    // A dynamic_cast to the wrong type gives null, so this checks the type of the default without
    // needing the object itself.
    EXPECT_NE(dynamic_cast<Desktop*>(&get()), nullptr);
    // On the heap, so that it can be destroyed at a chosen moment while still installed.
    auto recorder = std::make_unique<Double>();
    set(recorder.get());
    EXPECT_EQ(&get(), recorder.get());
    set(nullptr);
    EXPECT_NE(dynamic_cast<Desktop*>(&get()), nullptr);
    set(recorder.get());
    // Destroyed without set(nullptr) first: the slot has to empty itself, or get() would return a
    // dangling reference.
    recorder.reset();
    EXPECT_NE(dynamic_cast<Desktop*>(&get()), nullptr);
}

TEST(ServiceRegistry, EveryServiceFallsBackToItsDesktopImplementation) {
    CheckSlot<AdService, SimulatedAdNetwork, RecordingAds>(&Services::Ads, &Services::SetAds);
    CheckSlot<NotificationService, DesktopNotifications, RecordingNotifications>(&Services::Notifications,
                                                                                 &Services::SetNotifications);
    CheckSlot<AnalyticsService, DesktopAnalytics, RecordingAnalytics>(&Services::Analytics, &Services::SetAnalytics);
    CheckSlot<IntentService, DesktopIntents, RecordingIntents>(&Services::Intents, &Services::SetIntents);
    CheckSlot<UrlService, DesktopUrlOpener, RecordingUrls>(&Services::Urls, &Services::SetUrls);
}

TEST(ServiceRegistry, DestroyingOneServiceLeavesTheOthersInstalled) {
    RecordingAnalytics analytics;
    Services::SetAnalytics(&analytics);
    {
        // Leaves its scope while installed, which empties the ads slot and must not touch the
        // analytics one.
        RecordingAds ads;
        Services::SetAds(&ads);
    }
    EXPECT_EQ(&Services::Analytics(), &analytics);
    Services::SetAnalytics(nullptr);
}

}   // namespace
}   // namespace br
