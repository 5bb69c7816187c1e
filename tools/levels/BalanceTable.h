#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace br {

// One race of a balance run, as its race report tells it.
struct BalanceRace {
    int layout = 0;
    std::uint64_t seed = 0;
    std::string outcome;   // "won", "lost", "died", "timeout", or "failed" (the run itself failed)
    int winnerSlot = -1;
    double seconds = 0.0;
    std::array<int, 4> knockDowns{};
    std::array<int, 4> knockedDownByOpponent{};
    std::array<int, 4> stepsLaid{};
    std::string problem;   // why a failed run failed

    // Reads the first race of a `brickrise --report` file's text; false with `error` set when
    // the text is not such a report.
    static bool FromReport(const std::string& text, int layout, std::uint64_t seed, BalanceRace& race,
                           std::string& error);
};

// The races of a balance run summed up per layout and over all of them, with the targets the
// layouts are tuned to.
class BalanceTable {
public:
    struct Row {
        int layout = 0;
        int races = 0;
        double medianSeconds = 0.0;
        double maxSeconds = 0.0;
        int won = 0, lost = 0, died = 0, timeout = 0, failed = 0;
        std::array<int, 4> winsBySlot{};
        int playerKnockDowns = 0;            // all of them by opponents
        int racesPlayerDownByOpponent = 0;   // races in which that happened at least once
        int opponentsDownByPlayer = 0;
        int opponentsDownByOpponents = 0;
        std::array<double, 4> stepsLaidPerRace{};   // by slot
        double OpponentWinShare() const { return races > 0 ? static_cast<double>(lost) / races : 0.0; }
    };
    struct Target {
        std::string what;
        std::string value;
        bool ok = true;
    };

    explicit BalanceTable(std::vector<BalanceRace> races);

    const std::vector<Row>& Rows() const { return _rows; }
    // Opponents' share of the races on layouts first..last (both included); 0 without races.
    double OpponentWinShare(int first, int last) const;
    // The targets that the layouts in the run can show.
    std::vector<Target> Targets() const;

    // The per-layout table, then the summary and the targets, as printed.
    std::string Text() const;

    static double Median(std::vector<double> values);

private:
    int Count(int first, int last, bool (*pick)(const BalanceRace&)) const;

    std::vector<BalanceRace> _races;
    std::vector<Row> _rows;
};

}   // namespace br
