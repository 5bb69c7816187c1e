#pragma once
#include <string>

namespace br {

enum class ProgressionStatus { Start, Complete, Fail };

// "Start", "Complete", "Fail".
const char* ProgressionStatusName(ProgressionStatus status);

// The analytics service client: progression events with a status and a name.
class AnalyticsService {
public:
    virtual ~AnalyticsService();
    virtual void Init() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

}   // namespace br
