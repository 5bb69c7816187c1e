#pragma once
#include <atomic>
#include <cstdio>
#include <functional>

#include "app/brickrise/GameOptions.h"

namespace br {

class DataDirectory;
class GameSession;

// Runs the game as the command line asked and gives the process's exit code.
class GameApp {
public:
    explicit GameApp(GameOptions options, std::FILE* out = stdout, std::FILE* err = stderr);

    // 0 after the asked game time (or when stopped); 1 when the game cannot start; 2 for a
    // usage error, an unusable data folder, another game on it or a save that cannot be read.
    int Run();
    // Asks a running loop to finish after its current frame (signal handlers call this).
    static void RequestStop() { _stop.store(true); }

    // Tests: called once the headless session has started, before its first frame.
    std::function<void(GameSession&)> afterStart;

private:
    // 0 once the data folder is held and its save readable, else the exit code (said on _err).
    int OpenDataDirectory(DataDirectory& data);
    int RunHeadless();

    GameOptions _options;
    std::FILE* _out;
    std::FILE* _err;
    static inline std::atomic<bool> _stop{false};
};

}   // namespace br
