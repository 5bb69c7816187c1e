#pragma once
#include "game/level/LevelLayout.h"

namespace br {

// Makes the layouts shipped as assets/levels/1.json … 60.json. Each number gives the same
// layout every time (the generator draws from its own generator seeded by the number, never
// from the game's shared one), and difficulty grows with the number: the climb gets shorter and
// the opponents' brick fields richer, so the race gets closer; a third stage, the full set of
// gates, then pads, slides, holes, ladders and doors come in along the way.
class LevelGenerator {
public:
    // [Limits: 1 <= number <= kLayoutCount]
    static LevelLayout Generate(int number);
};

}   // namespace br
