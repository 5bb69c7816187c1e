#pragma once
#include <cstdint>
#include <string_view>

namespace br {

// The character's animations; the animation state machine has one trigger per name.
enum class CharacterAnimationType : std::int32_t {
    Idle = 0,
    Walk = 1,
    Slide = 2,
    Fall = 3,
    StandUp = 4,
    ClimbLadder = 5,
    IdleLadder = 6,
    SadIdle = 7,
    Victory = 8,
    Death = 9,
};

// The trigger name of an animation ("Idle", "Walk", ...); "" for a value outside the list.
std::string_view CharacterAnimationName(CharacterAnimationType type);

}   // namespace br
