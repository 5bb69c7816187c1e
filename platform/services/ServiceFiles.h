#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/FileWriterQueue.h"

namespace br {

// Helpers for the desktop services that keep their state in the data directory.
namespace servicefiles {

// Hands `bytes` to the shared file writer for `target` (replaced atomically, or appended)
// and logs, as "<who>: ...", a failed write it learns of: this one's with an inline writer, an
// earlier one's with a threaded writer. Each kind of failure (errno) is logged once in
// `logged` until a write succeeds. `bytes` comes back empty.
void Write(const std::filesystem::path& target, FileWriterQueue::Kind kind, std::string& bytes, const char* who,
           std::set<int>& logged);

// Whether the file exists, is not empty and its last byte is not '\n' (a line cut short).
bool EndsInsideLine(const std::filesystem::path& file);

// "2026-12-23T08:30:00Z", or with milliseconds "2026-12-23T08:30:00.250Z".
std::string FormatUtc(std::chrono::system_clock::time_point time, bool milliseconds = false);
// Reads what FormatUtc writes (with or without milliseconds); nothing for any other text.
std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text);

}   // namespace servicefiles
}   // namespace br
