/*
 * Turns game events into interface changes: OnCreate subscribes one handler per event, and the
 * handlers share the helpers for panels, counters and sounds. Winning takes two events, one that
 * plays a sound at once and one that schedules the panel. The reset count ties the Reset handler
 * to that scheduled action.
 */
#include "game/flow/PanelManager.h"

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace br {

void PanelManager::OnCreate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    _subscriptions += gm->SubscribeEvent(GameEventType::Reset, [this] {
        ++_resets;
        ShowPanel(homePanel);
    });
    _subscriptions += gm->SubscribeEvent(GameEventType::LevelWon, [this] { PlaySound(levelWonSound); });
    _subscriptions += gm->SubscribeEvent(GameEventType::LevelWonPanel, [this] {
        DelayAction* delay = DelayAction::Instance();
        if (!delay) return;
        // The action runs after this handler has returned, so it carries a Ref and the reset count
        // of this moment. Scheduled at 3, it finds 4 if a Reset came during the delay and returns
        // without replacing the current panel.
        delay->StartAction(
            [self = Ref<PanelManager>(this), resets = _resets] {
                if (!self || self->_resets != resets) return;
                self->ShowPanel(self->levelWonPanel);
                self->ShowCounters(true);
                self->PlaySound(self->levelWonPanelSound);
            },
            kLevelWonPanelDelay);
    });
    _subscriptions += gm->SubscribeEvent(GameEventType::PlayGame, [this] {
        ShowPanel(gamePanel);
        ShowCounters(false);
    });
    _subscriptions += gm->SubscribeEvent(GameEventType::GameOver, [this] {
        ShowPanel(gameOverPanel);
        PlaySound(gameOverSound);
        ShowCounters(true);
    });
}

void PanelManager::ShowPanel(SceneObject* panel) {
    // A null `panel` still hides all four and makes currentPanel() null.
    for (SceneObject* p : {homePanel, gamePanel, gameOverPanel, levelWonPanel})
        if (p) p->SetActive(false);
    if (panel) panel->SetActive(true);
    _currentPanel = panel;
}

void PanelManager::ShowCounters(bool value) {
    if (coinPanelObject) coinPanelObject->SetActive(value);
    if (chestKeyPanelObject) chestKeyPanelObject->SetActive(value);
}

void PanelManager::PlaySound(const AudioClip* clip) {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(clip);
    // Does not depend on the sounds manager being there.
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Vibrate(kVibrationMilliseconds);
}

}   // namespace br
