#pragma once

namespace br {

class ModelLibrary;

// The game's models for the window, generated in code in one low-poly look: the hats
// ("hat/0".."hat/7", by the hat catalogue's order: none, cap, cone, crown, top hat, helmet,
// horns, halo), the brick looks ("brick/0".."brick/4": classic, bevelled, rounded, studded,
// gem, at the carried brick's size), the racers' faces, hands and feet, and level props.
// Dressing rules swap the plain primitives the scene assembly gives props for these models
// where the scene shows what they are (a trampoline's pad, a magnet pad, the coin ground's
// coins and chest, a racer's head), so the assembly stays free of looks.
class GameModels {
public:
    static void Register(ModelLibrary& library);
};

}   // namespace br
