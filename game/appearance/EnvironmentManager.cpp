/*
 * Derives the ground look and the level's place in its group of ten from GameManager's level
 * number, and reacts to its events. A LoadLevel event places decorations, announces the ground
 * number to subscribers, refreshes the indicators and decides on the new-environment message.
 * LevelWon only sets a flag, which the next LoadLevel reads and clears. Without a GameManager the
 * number getters return 0, and OnCreate subscribes to nothing.
 */
#include "game/appearance/EnvironmentManager.h"

#include "game/appearance/LevelIndicator.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

// Subtracting 1 keeps the tenth level in its own group: level 10 gives 9 / 10 = 0 and level 11
// gives 1. With 60 levels, level 61 wraps to 60 % 60 + 1 = 1, which is ground 0. A level count of
// 0 or less skips the wrap and so avoids a modulo by zero; levels below 1 give ground 0.
int EnvironmentManager::GetGroundNumber(int levelNumber, int numberOfLevels) {
    if (numberOfLevels > 0 && levelNumber > numberOfLevels) levelNumber = (levelNumber - 1) % numberOfLevels + 1;
    return levelNumber < 1 ? 0 : (levelNumber - 1) / kLevelsPerGround;
}

int EnvironmentManager::levelNumber() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->levelNumber() : 0;
}

int EnvironmentManager::groundNumber() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? GetGroundNumber(gm->levelNumber(), gm->numberOfLevels()) : 0;
}

int EnvironmentManager::nextGroundNumber() const {
    const GameManager* gm = GameManager::Instance();
    // The ten levels are added before wrapping, so the last group leads back to the first: level
    // 55 of 60 becomes 65, wraps to 5 and gives ground 0.
    return gm ? GetGroundNumber(gm->levelNumber() + kLevelsPerGround, gm->numberOfLevels()) : 0;
}

Subscription EnvironmentManager::SubscribeOnChangeEnvironmentEvent(Listener listener) {
    return _onChangeEnvironment.Subscribe(std::move(listener));
}

void EnvironmentManager::UnsubscribeOnChangeEnvironmentEvent(Subscription& subscription) { subscription.Release(); }

void EnvironmentManager::OnCreate() {
    Singleton<EnvironmentManager>::OnCreate();
    if (decorationsParent) _decorationsParent = decorationsParent;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    _subscriptions += gm->SubscribeEvent(GameEventType::LoadLevel, [this] { PlaceDecorations(); });
    // Every ground piece of the new level follows the ground of its level number.
    _subscriptions +=
        gm->SubscribeEvent(GameEventType::LoadLevel, [this] { _onChangeEnvironment.Invoke(groundNumber()); });
    _subscriptions += gm->SubscribeEvent(GameEventType::LoadLevel, [this] { UpdateLevelIndicator(); });
    _subscriptions += gm->SubscribeEvent(GameEventType::LoadLevel, [this] { CheckAndShowNewEnvironmentMessage(); });
    _subscriptions += gm->SubscribeEvent(GameEventType::LevelWon, [this] { _levelWon = true; });
}

// The callbacks capture `this`, so they are dropped before the manager goes away.
void EnvironmentManager::OnDestroy() { _subscriptions.Clear(); }

void EnvironmentManager::PlaceDecorations() {
    SceneObject* parent = _decorationsParent.Get();
    if (!parent || !decorationsPrefab.Valid()) return;
    // Set up before its first frame from the ground of this level.
    decorationsPrefab.Instantiate(GetScene(), parent);
}

void EnvironmentManager::UpdateLevelIndicator() {
    const int a = levelNumber() % kLevelsPerGround;
    // Zero-based position in the group. Level 23 gives a = 3 and current = 2: marks 0 and 1 are
    // completed, 2 is current, the rest locked. Level 20 gives a = 0, which stands for the tenth
    // mark, index 9.
    const int current = a == 0 ? kLevelsPerGround - 1 : a - 1;
    for (std::size_t i = 0; i < levelIndicators.size(); ++i) {
        LevelIndicator* indicator = levelIndicators[i];
        if (!indicator) continue;
        const int at = static_cast<int>(i);
        indicator->SetStatue(at < current        ? LevelIndicatorStatus::CompletedLevel
                                 : at == current ? LevelIndicatorStatus::CurrentLevel
                                                 : LevelIndicatorStatus::LockedLevel);
    }
}

void EnvironmentManager::CheckAndShowNewEnvironmentMessage() {
    // A remainder of 1 is the first level of a group, such as 11 or 21. Requiring the win keeps
    // the message away when such a level is merely loaded again.
    if (_levelWon && levelNumber() % kLevelsPerGround == 1) {
        if (newEnvironmentMessage) newEnvironmentMessage->SetActive(true);
        if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySound(newEnvironmentSound);
        if (VibrationManager* vibration = VibrationManager::Instance()) vibration->NormalVibration();
    }
    // Cleared on every load, shown or not, so a win counts for the next load only.
    _levelWon = false;
}

}   // namespace br
