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
    Animator* animator = nullptr;          // editor: triggers "Open" and "Close"
    SceneObject* ButtonObject = nullptr;   // editor: the tap button, its click bound to OpenChest
    UiText* coinText = nullptr;            // editor: shows the prize
    SceneObject* coinTransform = nullptr;  // editor: where the prize's coins start
    // editor: the chest's picture, which shows `openIcon` while the chest is open and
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

} // namespace br
