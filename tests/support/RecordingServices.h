#pragma once
#include "platform/services/Services.h"
#include "tests/support/services/RecordingAds.h"
#include "tests/support/services/RecordingAnalytics.h"
#include "tests/support/services/RecordingIntents.h"
#include "tests/support/services/RecordingNotifications.h"
#include "tests/support/services/RecordingUrls.h"

namespace br::test {

// The recording doubles of ads, notifications, analytics, store intents and web addresses,
// installed while this lives (the desktop ones take over again after). Create it before the
// scene or session that uses them, so that goes first.
struct RecordingServices {
    RecordingServices() {
        Services::SetAds(&ads);
        Services::SetNotifications(&notifications);
        Services::SetAnalytics(&analytics);
        Services::SetIntents(&intents);
        Services::SetUrls(&urls);
    }
    ~RecordingServices() {
        Services::SetAds(nullptr);
        Services::SetNotifications(nullptr);
        Services::SetAnalytics(nullptr);
        Services::SetIntents(nullptr);
        Services::SetUrls(nullptr);
    }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    RecordingAds ads;
    RecordingNotifications notifications;
    RecordingAnalytics analytics;
    RecordingIntents intents;
    RecordingUrls urls;
};

}   // namespace br::test
