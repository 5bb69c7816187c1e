/*
 * Game events and a per-frame look at the stick decide whether the hint is visible, both through
 * Show.
 */
#include "game/characters/MoveHint.h"

#include "game/flow/GameManager.h"
#include "platform/input/Joystick.h"
#include "platform/scene/SceneObject.h"

namespace br {

void MoveHint::OnCreate() {
    Show(false);
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    _gameManager = gm;
    _play = gm->SubscribeEvent(GameEventType::PlayGame, [this] {
        const GameManager* manager = _gameManager.Get();
        // Nothing here clears _moved, so restarting level 1 brings the hint back only if the
        // player has not yet steered while it was up.
        Show(!_moved && manager && manager->levelNumber() == 1);
    });
    _reset = gm->SubscribeEvent(GameEventType::Reset, [this] { Show(false); });
    _load = gm->SubscribeEvent(GameEventType::LoadLevel, [this] { Show(false); });
}

void MoveHint::OnFrame(float) {
    // Steering with the hint hidden leaves _moved false, so it does not use the hint up.
    if (!hint || !hint->ActiveSelf() || !joystick) return;
    if (joystick->Horizontal() == 0.0f && joystick->Vertical() == 0.0f) return;
    _moved = true;
    Show(false);
}

void MoveHint::OnDestroy() {
    _play.Release();
    _reset.Release();
    _load.Release();
    _gameManager = nullptr;
}

void MoveHint::Show(bool value) {
    if (hint) hint->SetActive(value);
}

}   // namespace br
