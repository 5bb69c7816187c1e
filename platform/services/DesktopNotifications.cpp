/*
 * Keeps the pending reminders in memory and mirrors the whole list to a JSON file. Init loads what
 * an earlier run left; CancelAll, Send and Reschedule change the list and then call Write, which
 * hands the complete array to the shared writer. A reminder's delay becomes an absolute UTC time
 * once, when it is added, so it stays right across runs. Init has to come first: before it the
 * list is empty, and a write would replace the reminders saved earlier.
 */
#include "platform/services/DesktopNotifications.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/FileWriterQueue.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/ServiceFiles.h"

namespace br {
namespace fs = std::filesystem;

DesktopNotifications::DesktopNotifications() : DesktopNotifications(Clock{}) {}

// An empty Clock, as the default constructor passes, becomes the system clock, so _clock can be
// called without a check.
DesktopNotifications::DesktopNotifications(Clock clock, fs::path directory)
    : _clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      _directory(std::move(directory)) {}

fs::path DesktopNotifications::File() const {
    // A chosen directory wins, then the one Init resolved, so writes keep going to the file Init
    // read even if the data directory changes later.
    if (!_directory.empty()) return _directory / kFileName;
    if (!_initDirectory.empty()) return _initDirectory / kFileName;
    return Paths::DataDirectory() / kFileName;
}

void DesktopNotifications::Init() {
    _initDirectory = _directory.empty() ? Paths::DataDirectory() : _directory;
    // Cleared before reading, so a second Init does not double the entries and each early return
    // below leaves an empty list.
    _scheduled.clear();
    const fs::path file = File();
    // What this process asked to write must be there before it is read back.
    FileWriterQueue::Shared().Flush();
    std::error_code ec;
    // A missing file is normal on a first run and is not logged. With the error code overload, a
    // failed check counts as missing instead of throwing.
    if (!fs::exists(file, ec)) return;
    std::string text, problem;
    nlohmann::json json;
    JsonProblem bad;
    if (!ReadTextFile(file, JsonLimits{}.maxBytes, text, problem)) {
        Log::Warning("Notifications: " + file.string() + " " + problem + "; starting with none");
        return;
    }
    if (!ParseJson(text, JsonLimits{}, json, bad)) {
        Log::Warning("Notifications: " + bad.Format(file.string()) + "; starting with none");
        return;
    }
    if (!json.is_array()) {
        Log::Warning("Notifications: " + file.string() + " is not a JSON array; starting with none");
        return;
    }
    const auto now = _clock();
    for (const auto& entry : json) {
        // Gives "" for a missing key, a value that is not a string, or an entry that is not an
        // object; in the last case the due time cannot be parsed either, so the entry is dropped.
        const auto text = [&](const char* key) {
            auto it = entry.is_object() ? entry.find(key) : entry.end();
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const auto due = servicefiles::ParseUtc(text("due"));
        if (!due) {
            Log::Warning("Notifications: dropping an entry of " + file.string() + " without a usable due time");
            continue;
        }
        if (*due <= now) continue;   // its time came while the game was away: shown
        _scheduled.push_back(
            {text("title"), text("text"), *due, text("smallIcon"), text("largeIcon"), text("customData")});
    }
}

void DesktopNotifications::CancelAll() {
    _scheduled.clear();
    Write();
}

void DesktopNotifications::Send(const LocalNotification& n) {
    Add(n);
    Write();
}

void DesktopNotifications::Reschedule(std::span<const LocalNotification> notifications) {
    _scheduled.clear();
    for (const LocalNotification& n : notifications) Add(n);
    Write();
}

void DesktopNotifications::Add(const LocalNotification& n) {
    // Rounded down because the file holds whole seconds: the value in memory then equals the one
    // read back. Sent at 08:30:00.700 with a delay of 60 s, a reminder is due at 08:31:00.
    const auto due = std::chrono::floor<std::chrono::seconds>(_clock()) + n.delay;
    _scheduled.push_back({n.title, n.text, due, n.smallIcon, n.largeIcon, n.customData});
}

// An empty list is written as an empty array rather than by removing the file. Invalid UTF-8 in a
// text is replaced, since dump would otherwise throw.
void DesktopNotifications::Write() {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const ScheduledNotification& s : _scheduled) {
        json.push_back({{"title", s.title},
                        {"text", s.text},
                        {"due", servicefiles::FormatUtc(s.due)},
                        {"smallIcon", s.smallIcon},
                        {"largeIcon", s.largeIcon},
                        {"customData", s.customData}});
    }
    // The titles carry emoji; keep them readable in the file rather than \u escapes.
    std::string bytes = json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    servicefiles::Write(File(), FileWriterQueue::Kind::Replace, bytes, "Notifications", _loggedFailures);
}

}   // namespace br
