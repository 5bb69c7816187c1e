#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/BalanceTable.h"

namespace br {

class OptionParser;

// `brickrise-levels balance`: races layouts with the autoplay bot as the player, one headless
// `brickrise` process per race (started without a shell, several at once), and sums the race
// reports up per layout, with the difficulty curve as an SVG picture.
class BalanceRun {
public:
    struct Options {
        int first = 1;
        int last = 60;
        int seeds = 10;
        std::uint64_t firstSeed = 1;   // seeds firstSeed .. firstSeed + seeds - 1 on every layout
        int jobs = 0;                  // 0: one per processor
        double raceLimit = 600.0;      // game seconds before a race counts as undecided
        std::filesystem::path svg;     // empty: no chart
        std::filesystem::path game;    // empty: the brickrise beside this program
    };

    // The subcommand's options, read into `options`.
    static void Register(OptionParser& parser, Options& options);
    // The whole subcommand: races, prints; the exit code (1 when a race could not be run or a
    // file not written).
    static int Run(Options options);

    // Races every layout of the options with every seed. `progress` is told of each finished
    // race (may be empty).
    static std::vector<BalanceRace> RaceAll(const Options& options, const std::string& codeWord,
                                            void (*progress)(int done, int total, int running,
                                                             const BalanceRace& last));
};

}   // namespace br
