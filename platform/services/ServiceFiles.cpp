/*
 * Does the file and time work of the desktop services with POSIX calls and keeps no state between
 * calls. Both writers create the parent directory, send their bytes through WriteAll and return
 * failures as text that names the step and the path. FormatUtc and ParseUtc form a pair: the fixed
 * layout written by one is checked position by position by the other.
 */
#include "platform/services/ServiceFiles.h"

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

std::string ErrnoText(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// Writes all of `bytes`; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop goes on from `done`; a signal before any
    // byte was written just repeats the call.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `count` decimal digits from `at`, so "08" gives 8 while signs, spaces and text
// that ends too early are refused. After a false return `out` may hold a partial value.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::string WriteAtomically(const fs::path& target, std::string_view bytes) {
    // A bare file name has no parent path and means the current directory.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    // The name stays in the target's directory, since rename cannot replace a file across file
    // systems.
    const fs::path tmp = fs::path(target).concat(".tmp");
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("cannot create " + tmp.string(), errno);
    auto abandon = [&](const std::string& what, bool open) {
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        if (open) ::close(fd);
        ::unlink(tmp.c_str());
        return ErrnoText(what, err);
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write " + tmp.string(), true);
    // Must come before the rename; otherwise a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0) return abandon("cannot sync " + tmp.string(), true);
    // The descriptor must not be closed a second time even if close fails, hence the false.
    if (::close(fd) != 0) return abandon("cannot close " + tmp.string(), false);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon("cannot replace " + target.string(), false);
    // The new file is in place; syncing the directory only makes the rename durable, so a
    // failure here does not undo the write.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::string AppendLine(const fs::path& target, std::string_view line) {
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("cannot open " + target.string(), errno);
    std::string error;
    if (!WriteAll(fd, line)) error = ErrnoText("cannot write " + target.string(), errno);
    // Closes after a failed write too, but the earlier error is the one reported.
    if (::close(fd) != 0 && error.empty()) error = ErrnoText("cannot close " + target.string(), errno);
    return error;
}

bool EndsInsideLine(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as not cut short, as does one whose size or last byte
    // cannot be read.
    if (fd < 0) return false;
    bool inside = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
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
    // Division rounds toward zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1,
    // which becomes -1 s and 999, written as 1969-12-31T23:59:59.999Z.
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
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text) {
    int year, month, day, hour, minute, second, millis = 0;
    // The length is tested before any single character is read; 20 is the length of the form
    // without milliseconds.
    if (!Digits(text, 0, 4, year) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
        return std::nullopt;
    // Index 19 follows the seconds; a fraction such as ".250" moves it to 23.
    std::size_t at = 19;
    if (text[at] == '.') {
        if (!Digits(text, at + 1, 3, millis)) return std::nullopt;
        at += 4;
    }
    // The 'Z' must be the last character, so trailing text is refused; the length test comes first
    // and keeps text[at] in range.
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses dates that do not exist, such as 2026-02-30; a leap second written as 60 is
    // refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + std::chrono::milliseconds(millis);
}

} // namespace br::servicefiles
