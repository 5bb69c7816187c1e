#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace br {

// Helpers for the desktop services that keep their state in the data directory.
namespace servicefiles {

// Replaces `target` with `bytes` so that a crash leaves the old file or the new one, never
// half of either: a temporary file beside it, written, synced, renamed over the target, then
// the directory synced. Creates the directory when missing. Returns an empty string on
// success, else what went wrong.
std::string WriteAtomically(const std::filesystem::path& target, std::string_view bytes);

// Appends `line` (which ends in '\n') with one write on a file opened for appending, so
// lines from one process never interleave. Returns an empty string on success.
std::string AppendLine(const std::filesystem::path& target, std::string_view line);

// Whether the file exists, is not empty and its last byte is not '\n' (a line cut short).
bool EndsInsideLine(const std::filesystem::path& file);

// "2026-12-23T08:30:00Z", or with milliseconds "2026-12-23T08:30:00.250Z".
std::string FormatUtc(std::chrono::system_clock::time_point time, bool milliseconds = false);
// Reads what FormatUtc writes (with or without milliseconds); nothing for any other text.
std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text);

} // namespace servicefiles
} // namespace br
