/*
 * Helpers that hand file contents to the writer queue, detect a last line that was cut short, and
 * convert times to and from UTC text. Write remembers reported errors in a set owned by the
 * caller, so a lasting failure does not fill the log. FormatUtc and ParseUtc are a pair and must
 * change together: ParseUtc accepts just the two layouts FormatUtc produces, with four-digit
 * years.
 */
#include "platform/services/ServiceFiles.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace br::servicefiles {
namespace fs = std::filesystem;
namespace {

// Needs exactly `count` ASCII digits and returns false when the text ends first, so it can be
// called on text of any length. After a failure `out` may hold part of the number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}   // namespace

void Write(const fs::path& target, FileWriterQueue::Kind kind, std::string& bytes, const char* who,
           std::set<int>& logged) {
    FileWriterQueue& writer = FileWriterQueue::Shared();
    const FileWriterQueue::Slot slot = writer.Open(target, kind);
    FileResult result = writer.Submit(slot, bytes);
    FileResult done;
    // A finished result waiting on the slot takes the place of the one Submit returned.
    if (writer.TakeResult(slot, done)) result = std::move(done);
    if (result.ok()) {
        // Forgetting the errors after a success lets the same error be logged again if it comes
        // back.
        logged.clear();
        return;
    }
    if (logged.insert(result.error).second) Log::Error(std::string(who) + ": " + result.message);
}

bool EndsInsideLine(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool inside = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        // Reads just the last byte, at offset size - 1, so the cost does not grow with the file. A
        // failed read counts as not inside a line.
        inside = ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
    }
    ::close(fd);
    return inside;
}

std::string FormatUtc(std::chrono::system_clock::time_point time, bool milliseconds) {
    using namespace std::chrono;
    const auto ms = floor<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    long rest = static_cast<long>(ms % 1000);
    // Division truncates toward zero, so times before 1970 can leave a negative rest: -250 ms
    // gives 0 s and -250, corrected to -1 s and 750 ms, which is 1969-12-31T23:59:59.750Z.
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    std::tm tm{};
    ::gmtime_r(&secs, &tm);
    char text[96];
    if (milliseconds)
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, rest);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text) {
    int year, month, day, hour, minute, second, millis = 0;
    // The size check must come before text[4] is read, as the first Digits call proves only four
    // characters. 20 is the length of the form without milliseconds.
    if (!Digits(text, 0, 4, year) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    std::size_t at = 19;
    if (text[at] == '.') {
        if (!Digits(text, at + 1, 3, millis)) return std::nullopt;
        at += 4;
    }
    // The length is compared first, which keeps text[at] in range: "2026-12-23T08:30:00.250" has
    // 23 characters and `at` is 23, so it is refused for its missing Z.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses dates the calendar lacks, such as 2026-02-30. A leap second, written as 60, is
    // refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + std::chrono::milliseconds(millis);
}

}   // namespace br::servicefiles
