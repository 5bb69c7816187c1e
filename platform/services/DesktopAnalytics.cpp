/*
 * Turns each progression event into one line of JSON and appends it to the analytics file. Init
 * fixes the directory; before the first write after that, the file's end is checked so that a new
 * record never continues a broken line.
 */
#include "platform/services/DesktopAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/ServiceFiles.h"

namespace br {
namespace fs = std::filesystem;

DesktopAnalytics::DesktopAnalytics() : DesktopAnalytics(Clock{}) {}

DesktopAnalytics::DesktopAnalytics(Clock clock, fs::path directory)
    : _clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      _directory(std::move(directory)) {}

fs::path DesktopAnalytics::File() const {
    if (!_directory.empty()) return _directory / kFileName;
    if (!_initDirectory.empty()) return _initDirectory / kFileName;
    return Paths::DataDirectory() / kFileName;
}

void DesktopAnalytics::Init() {
    _initDirectory = _directory.empty() ? Paths::DataDirectory() : _directory;
    _checkedEnd = false;
}

void DesktopAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    const fs::path file = File();
    nlohmann::ordered_json json = {{"time", servicefiles::FormatUtc(_clock(), true)},
                                   {"status", ProgressionStatusName(status)},
                                   {"progression", progression}};
    // Invalid UTF-8 in the name is replaced, where the default handler would throw. Indent -1
    // keeps the record on one line.
    std::string line = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!_checkedEnd) {
        if (servicefiles::EndsInsideLine(file)) line.insert(line.begin(), '\n');
        _checkedEnd = true;
    }
    const std::size_t failures = _loggedFailures.size();
    servicefiles::Write(file, FileWriterQueue::Kind::Append, line, "Analytics", _loggedFailures);
    // A new entry in the set signals the failure, so the next event checks the file's end again.
    if (_loggedFailures.size() != failures) _checkedEnd = false;   // a failed write may have left part of a line
}

}   // namespace br
