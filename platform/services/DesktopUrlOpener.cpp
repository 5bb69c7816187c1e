/*
 * Opens web addresses by starting an external program, and keeps the child process ids so they can
 * be collected later. OpenUrl refuses anything but a web address, reaps openers that have ended,
 * then starts a new one without waiting for it. A true result therefore means the program was
 * started; a failure of the opener itself is logged at a later reap, on the next accepted OpenUrl
 * or in the destructor.
 */
#include "platform/services/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace br {

DesktopUrlOpener::DesktopUrlOpener() = default;

DesktopUrlOpener::DesktopUrlOpener(Spawner spawner) : _spawner(std::move(spawner)) {}

DesktopUrlOpener::~DesktopUrlOpener() { ReapFinished(); }

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening \"" + std::string(url) + "\": only http and https addresses are opened");
        return false;
    }
    ReapFinished();
    const std::vector<std::string> argv = {program, std::string(url)};
    // Only Spawn records a process id, so an injected spawner leaves nothing to reap.
    const int err = _spawner ? _spawner(argv) : Spawn(argv);
    if (err != 0) {
        Log::Error("Cannot start " + program + " to open " + std::string(url) + ": " + std::strerror(err));
        return false;
    }
    Log::Info("Opening " + std::string(url) + " with " + program);
    return true;
}

int DesktopUrlOpener::Spawn(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    // No processes in a browser or under Node; the page installs an opener of its own.
    (void)argv;
    return ENOSYS;
#else
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The cast is needed for the char* array posix_spawnp takes; the strings are not modified and
    // outlive the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The opener has no business reading the game's input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, which fits what a
    // Spawner returns.
    const int err = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err == 0) _children.push_back(pid);
    return err;
#endif
}

void DesktopUrlOpener::ReapFinished() {
    std::erase_if(_children, [this](pid_t pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // 0 means the opener is still running, so it stays in the list for a later pass; WNOHANG
        // keeps the game from blocking here.
        if (done == 0) return false;
        if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Log::Warning(program + " could not open the address (exit status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        return true;   // finished, or not our child any more
    });
}

void DesktopUrlOpener::WaitForChildren() {
    for (pid_t pid : _children) {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again; any other error ends the loop.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    _children.clear();
}

}   // namespace br
