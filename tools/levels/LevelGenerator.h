#pragma once
#include "game/level/LevelLayout.h"

namespace br {

// Makes the layouts shipped as assets/levels/1.json … 60.json. Each number gives the same
// layout every time (the generator draws from its own generator seeded by the number, never
// from the game's shared one), and difficulty grows with the number: more stages, steeper and
// more bridges, gates, then pads, slides, holes, ladders and doors.
class LevelGenerator {
public:
    // [Limits: 1 <= number <= kLayoutCount]
    static LevelLayout Generate(int number);
};

} // namespace br
