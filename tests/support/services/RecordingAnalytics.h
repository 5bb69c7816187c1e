/*
 * Stands in for the analytics service by storing pairs of status and progression that a test reads
 * back through Events().
 */
#pragma once
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace br {

// Test double: remembers the progression events in order.
class RecordingAnalytics : public AnalyticsService {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        // Memberwise equality lets a test compare the whole Events() list with an expected vector.
        bool operator==(const Event&) const = default;
    };

    void Init() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    int InitCount() const { return _initCount; }
    const std::vector<Event>& Events() const { return _events; }
    void Clear();

private:
    int _initCount = 0;
    std::vector<Event> _events;
};

}   // namespace br
