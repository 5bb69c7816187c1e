/*
 * Keeps a chest's open flag, picture, button and animation in step, and passes taps to a stored
 * reward callback. Init closes the chest before storing the callback, and an opened chest's button
 * stays until HideOpenChestButton is called.
 */
#include "game/economy/ChanceChest.h"

#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace br {

void ChanceChest::Init(std::function<void()> reward) {
    Reset();
    _reward = std::move(reward);
}

void ChanceChest::Reset() {
    _chestHasOpened = false;
    if (image) image->icon = closedIcon;
    if (ButtonObject) ButtonObject->SetActive(true);
    // A trigger no transition took would fire later and undo the other one.
    if (animator) {
        animator->ResetTrigger("Open");
        animator->SetTrigger("Close");
    }
}

void ChanceChest::OpenChest() {
    // Does not mark the chest open itself; until something calls Open, another tap asks for the
    // reward again.
    if (!_chestHasOpened && _reward) _reward();
}

void ChanceChest::Open() {
    _chestHasOpened = true;
    if (image) image->icon = openIcon;
    if (animator) {
        animator->ResetTrigger("Close");
        animator->SetTrigger("Open");
    }
}

void ChanceChest::HideOpenChestButton() {
    if (ButtonObject) ButtonObject->SetActive(!_chestHasOpened);
}

}   // namespace br
