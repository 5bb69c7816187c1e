#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace br {

class Animator;
class SceneObject;
class UiImage;
class UiText;

// One chest of the chance chest panel: a tap spends a key and opens it on a coin prize.
class ChanceChest : public Component {
public:
    Animator* animator =
        nullptr;   // set by the assembly, the level builder and the brick templates: triggers "Open" and "Close"
    SceneObject* ButtonObject = nullptr;    // set by the assembly: the tap button, its click bound to OpenChest
    UiText* coinText = nullptr;             // set by the assembly and the level builder: shows the prize
    SceneObject* coinTransform = nullptr;   // set by the assembly: where the prize's coins start
    // set by the assembly: the chest's picture, which shows `openIcon` while the chest is open and
    // `closedIcon` otherwise.
    UiImage* image = nullptr;
    std::string closedIcon = "chest";
    std::string openIcon = "chestOpen";

    UiText* CoinText() const { return coinText; }
    SceneObject* CinTransform() const { return coinTransform; }
    bool chestHasOpened() const { return _chestHasOpened; }

    // Closed again, its button shown, and `reward` called by the next tap.
    void Init(std::function<void()> reward);
    // The tap: asks for the reward unless the chest is open.
    void OpenChest();
    void Open();
    // Only closed chests keep their button.
    void HideOpenChestButton();

private:
    void Reset();

    bool _chestHasOpened = false;
    std::function<void()> _reward;
};

}   // namespace br
