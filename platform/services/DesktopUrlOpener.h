#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/UrlService.h"

namespace br {

// Opens web addresses with xdg-open, started directly (posix_spawn, no shell) with the
// address as its one argument, so nothing in it is ever interpreted. Only http(s) addresses
// are passed on. Failing to start the opener is logged and the game goes on.
class DesktopUrlOpener : public UrlService {
public:
    // Starts argv[0] (searched on PATH) with argv; returns 0 or an errno value.
    using Spawner = std::function<int(const std::vector<std::string>& argv)>;

    DesktopUrlOpener();
    // For tests: a spawner that records instead of starting anything.
    explicit DesktopUrlOpener(Spawner spawner);
    ~DesktopUrlOpener() override;

    bool OpenUrl(std::string_view url) override;

    std::string program = "xdg-open";

    // Waits for the openers started so far (tests; the game never waits).
    void WaitForChildren();

private:
    int Spawn(const std::vector<std::string>& argv);
    void ReapFinished();

    Spawner _spawner;
    std::vector<pid_t> _children;
};

}   // namespace br
