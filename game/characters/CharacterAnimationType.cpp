/*
 * Turns an animation value into its trigger name, as a view of a string literal that stays valid
 * for the whole run.
 */
#include "game/characters/CharacterAnimationType.h"

namespace br {

std::string_view CharacterAnimationName(CharacterAnimationType type) {
    switch (type) {
    case CharacterAnimationType::Idle: return "Idle";
    case CharacterAnimationType::Walk: return "Walk";
    case CharacterAnimationType::Slide: return "Slide";
    case CharacterAnimationType::Fall: return "Fall";
    case CharacterAnimationType::StandUp: return "StandUp";
    case CharacterAnimationType::ClimbLadder: return "ClimbLadder";
    case CharacterAnimationType::IdleLadder: return "IdleLadder";
    case CharacterAnimationType::SadIdle: return "SadIdle";
    case CharacterAnimationType::Victory: return "Victory";
    case CharacterAnimationType::Death: return "Death";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "";
}

}   // namespace br
