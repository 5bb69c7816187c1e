/*
 * Claims a folder for one process at a time. Open makes the folder if needed, takes an exclusive
 * lock on a file in it, tests that new files can be made, and only then clears leftover temporary
 * files. The lock file's descriptor carries the ownership: -1 means not open, and closing it gives
 * the lock up. A move hands the descriptor over and leaves -1 behind, so it is closed once.
 */
#include "platform/core/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/AtomicFile.h"

namespace br {
namespace fs = std::filesystem;

DataDirectory::~DataDirectory() { Close(); }

DataDirectory::DataDirectory(DataDirectory&& other) noexcept
    : _path(std::move(other._path)), _lockFd(std::exchange(other._lockFd, -1)), _leftovers(other._leftovers) {}

DataDirectory& DataDirectory::operator=(DataDirectory&& other) noexcept {
    if (this != &other) {
        // Lets go of the folder held so far; overwriting the descriptor would leak it and keep
        // that lock held.
        Close();
        _path = std::move(other._path);
        _lockFd = std::exchange(other._lockFd, -1);
        _leftovers = other._leftovers;
    }
    return *this;
}

void DataDirectory::Close() {
    if (_lockFd >= 0) ::close(_lockFd);   // releases the lock
    _lockFd = -1;
}

bool DataDirectory::Open(const fs::path& dir, std::string& error) {
    // An earlier lock is dropped even when this call then fails; afterwards Path() names the new
    // folder while IsOpen() is false.
    Close();
    _path = dir;
    _leftovers = 0;
    const std::string name = dir.string();
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        error = "the data directory " + name + " is not a directory";
        return false;
    }
    if (!fs::exists(st)) {
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot create the data directory " + name + ": " + ec.message();
            return false;
        }
    }
    const fs::path lockPath = dir / kLockFileName;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write in the data directory " + name + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may change errno before the message is made.
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK
            ? "another game is running on the data directory " + name + " (only one game at a time can use it)"
            : "cannot lock the data directory " + name + ": " + std::strerror(err);
        return false;
    }
    // An existing lock file opens even where nothing new can be made (a read-only mount, a
    // folder without write permission): prove it by making and removing a file (named as a
    // temporary file, so one left by a kill is cleared like the others).
    std::string probe = (dir / ".brickrise-probe.tmp-XXXXXX").string();
    const int probeFd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (probeFd < 0) {
        const int err = errno;
        ::close(fd);
        error = "cannot write in the data directory " + name + ": " + std::strerror(err);
        return false;
    }
    ::close(probeFd);
    ::unlink(probe.c_str());
    // Stored only after every check has passed, so the failure paths above close `fd` themselves
    // and leave the object not open.
    _lockFd = fd;
    // Must come after the lock is taken: another process writing here could lose a temporary file
    // it is still using.
    _leftovers = AtomicFile::RemoveLeftovers(dir);
    return true;
}

}   // namespace br
