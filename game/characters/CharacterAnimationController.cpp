/*
 * Picks the animation from the request and the tag of the ground, then fires its trigger if it
 * differs from the last. Only idle and walk bend to the ground; falls, deaths and the like pass
 * unchanged.
 */
#include "game/characters/CharacterAnimationController.h"

#include "platform/render/Animator.h"

namespace br {

CharacterAnimationType CharacterAnimationController::FixedAnimationType(CharacterAnimationType animationType,
                                                                        std::string_view characterBottom) {
    if (animationType != CharacterAnimationType::Idle && animationType != CharacterAnimationType::Walk)
        return animationType;
    const bool walking = animationType == CharacterAnimationType::Walk;
    if (characterBottom == "Ladder")
        return walking ? CharacterAnimationType::ClimbLadder : CharacterAnimationType::IdleLadder;
    if (characterBottom == "Trampoline" || characterBottom == "Fan" || characterBottom == "Null")
        return CharacterAnimationType::Fall;
    if (characterBottom == "Slide") return CharacterAnimationType::Slide;
    return animationType;
}

void CharacterAnimationController::SetAnimation(CharacterAnimationType animationType,
                                                std::string_view characterBottom) {
    const CharacterAnimationType a = FixedAnimationType(animationType, characterBottom);
    // The comparison uses the corrected type, so walk and idle requested in turn over a fan both
    // become Fall and fire one trigger.
    if (a == _currentAnimation) return;
    _currentAnimation = a;
    if (animator) animator->SetTrigger(CharacterAnimationName(a));
}

}   // namespace br
