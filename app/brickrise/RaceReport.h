#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/LevelManager.h"
#include "platform/core/FrameStats.h"

namespace br {

class AutoplayShopper;

// The races of one run as the report file lists them. Observe() after every frame notes each
// race once it is decided (and its podium, a frame later); Finish() adds the race still
// running when the run stops, as a timeout.
class RaceReport {
public:
    struct Racer {
        int slot = 0;
        bool player = false;
        int stage = 0;
        int bricks = 0;
        bool dead = false;
        int score = 0;
        int knockDowns = 0;
        int knockedDownByOpponent = 0;
        int stepsLaid = 0;
    };
    struct Race {
        int layout = 0;
        int levelNumber = 0;
        std::string outcome;   // "won", "lost", "died" or "timeout"
        int winnerSlot = -1;   // -1 is written as null
        double seconds = 0.0;
        std::vector<Racer> racers;
        std::vector<int> podium;
        int coinsPaid = 0;   // every rise of the balance during this race's level visit
        // Thread CPU time of the simulation frames from play to the decision (the deciding
        // frame included), and the worst frame before play since the race before (level load,
        // home screen). Written only when frames were noted.
        struct Frames {
            bool present = false;
            std::uint64_t count = 0;
            double meanMs = 0.0;
            double p99Ms = 0.0;
            double worstMs = 0.0;
            double loadWorstMs = 0.0;
        } frames;
    };
    // The autoplay run's coins: the balance at the start, what was paid and what the bot's
    // purchases cost, and its purchases and skin picks by level visit (0 = the first race's).
    struct Ledger {
        struct Entry {
            int visit = 0;
            std::string what;
            int number = 0;   // a purchase's price, a skin pick's skin number
        };
        bool present = false;
        int start = 0;
        int paid = 0;
        int spent = 0;
        int chestsOpened = 0;
        std::vector<Entry> purchases;
        std::vector<Entry> skinPicks;
    };

    explicit RaceReport(std::uint64_t seed) : _seed(seed) {}

    // After each frame: what it cost the game thread (CPU milliseconds) and where the race
    // stands.
    void Observe(const LevelManager& levelManager, double frameCpuMs);
    // True once the race in play is decided and fully recorded (its podium, when it has one).
    bool Decided(const LevelManager& levelManager) const;
    void Finish(const LevelManager& levelManager, double now);
    // The race in play, undecided at `now`, is given up on: it is listed as a timeout (and not
    // again by Finish).
    void TimeOut(const LevelManager& levelManager, double now);
    // Takes the autoplay run's coin ledger; each race gets what its level visit paid.
    void SetLedger(const AutoplayShopper& shopper);
    const Ledger& ledger() const { return _ledger; }

    const std::vector<Race>& Races() const { return _races; }
    std::string ToJson() const;
    // Replaces `file` whole (a temporary file renamed over it); false with `error` set.
    bool Write(const std::filesystem::path& file, std::string& error) const;

private:
    void NoteFrame(const LevelManager& levelManager, double cpuMs);
    static Race FromRecord(const LevelManager& levelManager, const RaceRecord& record, double now);
    // Adds a race, with the frames noted for it, which then start afresh.
    void Add(Race race);

    std::uint64_t _seed;
    std::vector<Race> _races;
    Ledger _ledger;
    // The record being watched: a race is identified by its play time and end time.
    double _notedPlay = -1.0;
    double _notedEnd = -1.0;
    bool _podiumNoted = false;
    double _timedOutPlay = -1.0;   // play time of the race last given up on
    bool _framesNoted = false;
    FrameStats _raceFrames;
    double _loadWorstMs = 0.0;
};

}   // namespace br
