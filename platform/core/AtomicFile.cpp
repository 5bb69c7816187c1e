/*
 * Writes files so that a reader finds either the old content or the new, not a half-written mix.
 * Replace follows links to the real file, writes and syncs a temporary beside it, then renames it
 * over the target and syncs the folder; that order is what protects the old content. Append writes
 * straight to the end of the file, without a temporary or a sync. RemoveLeftovers clears
 * temporaries that were left behind, and two process-wide atomic counters record replacements and
 * syncs.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace br {
namespace fs = std::filesystem;
namespace {

std::atomic<std::uint64_t> gReplaces{0};
std::atomic<std::uint64_t> gFsyncs{0};

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// SIGXFSZ kills by default; blocked around a write, an over-limit write returns EFBIG and the
// signal it raised is swallowed before the mask is restored.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock() {
        sigemptyset(&_set);
        sigaddset(&_set, SIGXFSZ);
        // The mask belongs to the calling thread, so the write must happen on the thread that made
        // this object.
        _blocked = ::pthread_sigmask(SIG_BLOCK, &_set, &_old) == 0;
    }
    ~FileSizeSignalBlock() {
        if (!_blocked) return;
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
            // A zero timeout takes the pending signal without waiting. Left pending, it would be
            // delivered as soon as the old mask returns.
            const timespec now{0, 0};
            (void)::sigtimedwait(&_set, nullptr, &now);
        }
        ::pthread_sigmask(SIG_SETMASK, &_old, nullptr);
    }
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

private:
    sigset_t _set{};
    sigset_t _old{};
    bool _blocked = false;
};

bool Copy(char (&out)[PATH_MAX], const char* a, std::size_t aLen, const char* b = "", std::size_t bLen = 0) {
    // The extra 1 is the terminating zero; a path that does not fit is refused, not cut short.
    if (aLen + bLen + 1 > sizeof out) return false;
    std::memcpy(out, a, aLen);
    std::memcpy(out + aLen, b, bLen);
    out[aLen + bLen] = '\0';
    return true;
}

// Follows symbolic links from `path` to the file they name (which may not exist yet), so a
// replacement lands there and the links stay links.
int ResolveLinks(const char* path, char (&out)[PATH_MAX]) {
    if (!Copy(out, path, std::strlen(path))) return ENAMETOOLONG;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A name that does not exist ends the search successfully, so a link to a file not yet
        // made gives the place to create it.
        if (::lstat(out, &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        char link[PATH_MAX];
        // readlink adds no terminating zero, so one byte is kept free for it.
        const ssize_t n = ::readlink(out, link, sizeof link - 1);
        if (n < 0) return errno;
        link[n] = '\0';
        if (link[0] == '/') {
            if (!Copy(out, link, static_cast<std::size_t>(n))) return ENAMETOOLONG;
            continue;
        }
        const char* slash = std::strrchr(out, '/');
        // A relative link starts from the folder of the link itself: "/a/b/link" pointing to
        // "../c/f" keeps the 5 characters "/a/b/" and becomes "/a/b/../c/f".
        const std::size_t dirLen = slash ? static_cast<std::size_t>(slash - out) + 1 : 0;
        // Joined in a second buffer because the folder part is read from out, which is about to be
        // overwritten.
        char joined[PATH_MAX];
        if (!Copy(joined, out, dirLen, link, static_cast<std::size_t>(n))) return ENAMETOOLONG;
        std::memcpy(out, joined, std::strlen(joined) + 1);
    }
    // Links that point at each other would go round for ever; the hop limit turns them into an
    // error.
    return ELOOP;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, and the callers build their message from it.
            if (n == 0) errno = EIO;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Sync(int fd) {
    // Counts attempts, failed ones included, for files and folders alike.
    gFsyncs.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd) == 0;
}

// The folder part of `file` ("." when it has none).
void FolderOf(const char* file, char (&out)[PATH_MAX]) {
    // "a/b.json" gives "a", "/b.json" gives "/" and "b.json" gives ".".
    const char* slash = std::strrchr(file, '/');
    if (!slash) {
        Copy(out, ".", 1);
    } else if (slash == file) {
        Copy(out, "/", 1);
    } else {
        Copy(out, file, static_cast<std::size_t>(slash - file));
    }
}

int OpenTemporary(char (&tmp)[PATH_MAX]) { return ::mkostemp(tmp, O_CLOEXEC); }

}   // namespace

FileResult AtomicFile::Replace(const fs::path& target, std::string_view bytes, Folders folders) {
    char file[PATH_MAX];
    if (const int err = ResolveLinks(target.c_str(), file); err != 0)
        return FileResult::Fail(err, Reason("cannot follow " + target.string(), err));
    char tmp[PATH_MAX];
    constexpr char kPattern[] = ".tmp-XXXXXX";
    // The temporary shares the target's folder and so normally its file system, which rename
    // needs. The - 1 leaves out the pattern's terminating zero, as Copy adds its own.
    if (!Copy(tmp, file, std::strlen(file), kPattern, sizeof kPattern - 1))
        return FileResult::Fail(ENAMETOOLONG, Reason("cannot write " + target.string(), ENAMETOOLONG));
    // mkostemp writes over the X characters and needs them intact on a second try, so the
    // untouched pattern is kept.
    char pattern[PATH_MAX];
    std::memcpy(pattern, tmp, sizeof tmp);

    int fd = OpenTemporary(tmp);
    if (fd < 0 && errno == ENOENT && folders == Folders::Make) {
        // The folder is missing: make it (and its parents), then try once more.
        char dir[PATH_MAX];
        FolderOf(file, dir);
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return FileResult::Fail(ec.value(), "cannot create " + std::string(dir) + ": " + ec.message());
        std::memcpy(tmp, pattern, sizeof tmp);
        fd = OpenTemporary(tmp);
    }
    if (fd < 0) {
        const int err = errno;
        return FileResult::Fail(err, Reason("cannot write " + std::string(file), err));
    }
    auto abandon = [&](const char* what, bool open) {
        // Saved first, because close and unlink can change errno.
        const int err = errno;
        if (open) ::close(fd);
        ::unlink(tmp);
        return FileResult::Fail(err, Reason(std::string(what) + " " + std::string(tmp), err));
    };
    // Keep the mode of the file being replaced; a new file is readable by all, as open() would.
    struct stat st {};
    // mkostemp creates the file with mode 0600, so without this step a replaced file would lose
    // its permissions for other users.
    const mode_t mode = ::stat(file, &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    (void)::fchmod(fd, mode);
    {
        FileSizeSignalBlock block;
        // abandon reads errno before the block's destructor makes its own system calls.
        if (!WriteAll(fd, bytes)) return abandon("cannot write", true);
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // on an empty or partial file.
    if (!Sync(fd)) return abandon("cannot sync", true);
    // The descriptor is not closed a second time after a failed close, as its number may already
    // belong to another file.
    if (::close(fd) != 0) return abandon("cannot close", false);
    if (::rename(tmp, file) != 0) {
        const int err = errno;
        ::unlink(tmp);
        return FileResult::Fail(err, Reason("cannot replace " + std::string(file), err));
    }
    gReplaces.fetch_add(1, std::memory_order_relaxed);
    // The new file is in place; syncing the folder makes the rename survive a power cut, and
    // its failure does not undo the write.
    char dir[PATH_MAX];
    FolderOf(file, dir);
    const int dirFd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)Sync(dirFd);
        ::close(dirFd);
    }
    return FileResult::Ok();
}

FileResult AtomicFile::Append(const fs::path& target, std::string_view bytes) {
    // O_APPEND puts each write at the current end of the file, also when something else has
    // extended it meanwhile.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        // A bare file name has an empty parent path, which create_directories would not accept as
        // a folder.
        const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        fs::create_directories(dir, ec);
        if (ec) return FileResult::Fail(ec.value(), "cannot create " + dir.string() + ": " + ec.message());
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        const int err = errno;
        return FileResult::Fail(err, Reason("cannot open " + target.string(), err));
    }
    FileResult result;
    {
        FileSizeSignalBlock block;
        if (!WriteAll(fd, bytes)) {
            const int err = errno;
            result = FileResult::Fail(err, Reason("cannot write " + target.string(), err));
        }
    }
    // An earlier write error is kept, since it is the first cause; the file is closed either way.
    if (::close(fd) != 0 && result.ok()) {
        const int err = errno;
        result = FileResult::Fail(err, Reason("cannot close " + target.string(), err));
    }
    return result;
}

int AtomicFile::RemoveLeftovers(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop does not run and the result is 0.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(kTemporaryMark);
        // Something must stand before the mark and exactly six characters after it, as many as the
        // X characters in Replace's pattern.
        const bool ours = mark != std::string::npos && mark > 0 && name.size() == mark + kTemporaryMark.size() + 6;
        // Longer than 9 characters, so a file named just ".json.tmp" is kept.
        const bool older = name.size() > 9 && name.compare(name.size() - 9, 9, ".json.tmp") == 0;
        if (!ours && !older) continue;
        std::error_code typeEc;
        // symlink_status does not follow links, so links and folders with a matching name are left
        // alone. The separate error code keeps one bad entry from ending the loop.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), typeEc))) continue;
        if (fs::remove(it->path(), typeEc)) ++removed;
    }
    return removed;
}

AtomicFile::Stats AtomicFile::GetStats() {
    // Two separate loads, so a Replace running at the same time may show in one count and not yet
    // in the other.
    return {gReplaces.load(std::memory_order_relaxed), gFsyncs.load(std::memory_order_relaxed)};
}

}   // namespace br
