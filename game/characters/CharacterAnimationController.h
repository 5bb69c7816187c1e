#pragma once
#include <string_view>

#include "game/characters/CharacterAnimationType.h"
#include "platform/scene/Component.h"

namespace br {

class Animator;

// Turns the animation a driver asks for into the one the ground allows (a walker on a ladder
// climbs, one in the air falls, one on a slide slides) and fires the trigger only on a change.
class CharacterAnimationController : public Component {
public:
    Animator* animator = nullptr;   // set by the assembly, the level builder and the brick templates

    void SetAnimation(CharacterAnimationType animationType, std::string_view characterBottom);
    CharacterAnimationType currentAnimation() const { return _currentAnimation; }

    static CharacterAnimationType FixedAnimationType(CharacterAnimationType animationType,
                                                     std::string_view characterBottom);

private:
    CharacterAnimationType _currentAnimation = CharacterAnimationType::Idle;
};

}   // namespace br
