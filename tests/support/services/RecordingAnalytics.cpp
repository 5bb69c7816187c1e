/*
 * Appends each progression event to a list; Clear also zeroes the Init count, so a test can start
 * afresh.
 */
#include "tests/support/services/RecordingAnalytics.h"

namespace br {

void RecordingAnalytics::Init() { ++_initCount; }

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    _events.push_back({status, progression});
}

void RecordingAnalytics::Clear() {
    _initCount = 0;
    _events.clear();
}

}   // namespace br
