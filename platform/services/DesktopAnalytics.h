#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/services/AnalyticsService.h"

namespace br {

// The desktop build's analytics: every event is appended to analytics.jsonl in the data
// directory, one JSON object a line:
//   {"time": "2026-12-23T08:30:00.250Z", "status": "Start", "progression": "Level_7"}
// A line is written with one append, so a crash can at worst cut the last line short; the
// next run starts a fresh line after it instead of gluing onto it.
class DesktopAnalytics : public AnalyticsService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The wall clock, and the data directory as it is when Init runs.
    DesktopAnalytics();
    explicit DesktopAnalytics(Clock clock, std::filesystem::path directory = {});

    void Init() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    std::filesystem::path File() const;

    static constexpr const char* kFileName = "analytics.jsonl";

private:
    Clock _clock;
    std::filesystem::path _directory;
    std::filesystem::path _initDirectory;
    bool _checkedEnd = false;
    std::set<int> _loggedFailures;
};

}   // namespace br
