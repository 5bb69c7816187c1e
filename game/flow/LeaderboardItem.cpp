/*
 * Shows one racer's rank and marks, and moves the visible part towards the row's own position each
 * frame, starting from where the row stands at OnStart.
 */
#include "game/flow/LeaderboardItem.h"

#include <algorithm>
#include <charconv>

#include "game/appearance/ColorSelector.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

void LeaderboardItem::Init(int colorNumber) {
    if (colorSelector) colorSelector->Init(colorNumber);
    if (mainObject) mainObject->SetActive(colorNumber == 0);
}

void LeaderboardItem::Set(int number, bool isDead) {
    if (text) {
        // Called every frame of a race: the label is only rewritten when the rank changes,
        // and built in place.
        char buffer[16];
        // An int takes at most 11 characters, so the 15 offered always suffice and one stays free
        // for the dot.
        char* end = std::to_chars(buffer, buffer + sizeof(buffer) - 1, number).ptr;
        *end++ = '.';
        const std::string_view label(buffer, static_cast<std::size_t>(end - buffer));
        if (text->text != label) text->text.assign(label);
    }
    if (deadObject && deadObject->ActiveSelf() != isDead) deadObject->SetActive(isDead);
}

void LeaderboardItem::OnStart() { currentPosition = Object().Position(); }

void LeaderboardItem::OnFrame(float dt) {
    // At 0.02 s a frame covers 0.4 of the remaining way; from 0.05 s up it arrives at once.
    const float t = std::clamp(_moveSpeed * dt, 0.0f, 1.0f);
    currentPosition = math::Lerp(currentPosition, Object().Position(), t);
    if (leaderboardItemTransform) leaderboardItemTransform->SetPosition(currentPosition);
}

}   // namespace br
