#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OptionParser.h"

namespace br {

// What the brickrise command line asks for.
struct GameOptions {
    bool headless = false;
    bool verbose = false;
    bool help = false;
    std::optional<double> seconds;   // game seconds to run, then exit
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<int> level;                      // layout to play instead of the saved one
    bool autoplay = false;                         // a bot plays; the run ends when the race is decided
    std::optional<std::filesystem::path> report;   // JSON race report written at the end
    std::optional<int> races;                      // with autoplay: this many races in a row, then exit
    // With autoplay: game seconds a race may run undecided (and a decided one may take to move
    // on to the next level) before the run gives up on it.
    double raceLimit = kDefaultRaceLimit;
    static constexpr double kDefaultRaceLimit = 600.0;
    // The longest --seconds and --race-limit (about three years of game time): its frames
    // still count in 64 bits, and no run is meant to be longer.
    static constexpr double kMaxSeconds = 1e8;
    static constexpr std::uint64_t kMaxFrames = 6'000'000'000;   // kMaxSeconds at 60 frames a second
    static constexpr int kMaxRaces = 1'000'000;
    bool realtime = false;   // pace a headless run at real-time speed
    bool live = false;       // print the race leaderboard as it goes
    // The window (the default unless headless).
    bool windowed = false;   // asked for a window explicitly (the default anyway)
    bool fullscreen = false;
    std::optional<std::pair<int, int>> size;           // the window's width and height in pixels
    std::optional<std::filesystem::path> screenshot;   // a PNG of the last frame
    std::optional<std::uint64_t> frames;               // draw this many frames (1/60 s each), then exit
    // A lasting booster ("magnet", "shield" or "fist") the player's racer gets when a race
    // starts, to look at it in the window.
    std::optional<std::string> booster;

    // Registers every brickrise option on `parser`, writing into `options`. A new option is
    // one more line here and a field above.
    static void Register(OptionParser& parser, GameOptions& options);

    struct Parsed {
        bool ok = true;
        std::string error;
        std::string usage;
    };
    // argv[0] names the program in the usage text.
    static Parsed Parse(int argc, const char* const* argv, GameOptions& options);
};

}   // namespace br
