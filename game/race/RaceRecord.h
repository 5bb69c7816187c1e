#pragma once
#include <array>

namespace br {

// How the race of the level in play went, for reports and the inspector.
enum class RaceOutcome { None, Won, Lost, Died };

// One racer as the race was decided.
struct RacerSnapshot {
    bool present = false;
    int stage = 0;
    int bricks = 0;
    bool dead = false;
    int score = 0;
    int knockDowns = 0;              // how many times it was knocked down this race
    int knockedDownByOpponent = 0;   // of those, dealt by a computer opponent
    int stepsLaid = 0;               // bridge steps it laid this race
};

struct RaceRecord {
    RaceOutcome outcome = RaceOutcome::None;
    int winnerSlot = -1;      // the racer that reached the last stage first; -1 for none
    double playTime = -1.0;   // game clock at PlayGame; < 0 before it
    double endTime = -1.0;    // game clock when the race was decided
    std::array<int, 3> podium{-1, -1, -1};
    bool podiumFilled = false;
    std::array<RacerSnapshot, 4> racers{};   // by colour slot, taken when decided
};

}   // namespace br
