#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace br {

class LevelManager;

// The race as text, for a run without a window: the leaderboard (rank, colour, stage,
// bricks, the player marked) once per game second, redrawn in place on a terminal and as
// plain lines otherwise.
class RaceView {
public:
    // `inPlace`: the output is a terminal that understands cursor movement.
    RaceView(std::FILE* out, bool inPlace);

    // Call after every frame with the game clock.
    void Frame(const LevelManager& levelManager, double now);
    // The leaderboard lines as they would be printed now.
    std::vector<std::string> Lines(const LevelManager& levelManager, double now) const;

    struct Row {
        int slot = 0;
        int stage = 0;
        int bricks = 0;
        bool dead = false;
        int score = 0;
    };
    // Best first: by score, ties in slot order; `winnerSlot` (>= 0 once a racer has won)
    // leads whatever its score, since a winner may have spent its bricks on the last bridge.
    static void Rank(std::vector<Row>& rows, int winnerSlot);
    // The racers as the board shows them: as they are while the race runs, and as they were
    // when it was decided afterwards, in the finish order.
    static std::vector<Row> Standings(const LevelManager& levelManager);

private:
    std::string ColourName(int slot) const;

    std::FILE* _out;
    bool _inPlace;
    double _nextAt = 0.0;
    int _printed = 0;   // lines of the last in-place drawing
    std::vector<std::string> _colourNames;
};

}   // namespace br
