/*
 * Follows each race from PlayGame to its end and sends the matching progression events.
 * LogLevelStart stores the level number and sets _raceRunning; whichever end comes first uses that
 * number and clears the flag. For example, PlayGame on level 5 and then LevelWon send Start and
 * Complete for "Level_5", and a GameOver after that sends nothing.
 */
#include "game/services/LevelAnalyticsManager.h"

#include <string>

#include "game/flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Services.h"

namespace br {
namespace {
std::string ProgressionName(int levelNumber) { return "Level_" + std::to_string(levelNumber); }
}   // namespace

void LevelAnalyticsManager::OnStart() {
    // Comes before the subscriptions, so no progression event is sent from here ahead of Init.
    Services::Analytics().Init();
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("LevelAnalyticsManager: no GameManager to subscribe to");
        return;
    }
    Ref<LevelAnalyticsManager> self(this);
    _subscriptions += gm->SubscribeEvent(GameEventType::PlayGame, [self] {
        if (self) self->LogLevelStart();
    });
    _subscriptions += gm->SubscribeEvent(GameEventType::LevelWon, [self] {
        if (self) self->LogLevelComplete();
    });
    _subscriptions += gm->SubscribeEvent(GameEventType::GameOver, [self] {
        if (self) self->LogLevelFail();
    });
}

void LevelAnalyticsManager::LogLevelStart() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the race is still reported, as "Level_0".
    levelNumber = gm ? gm->levelNumber() : 0;
    _raceRunning = true;
    Services::Analytics().ProgressionEvent(ProgressionStatus::Start, ProgressionName(levelNumber));
}

void LevelAnalyticsManager::LogLevelComplete() {
    if (!_raceRunning) return;
    _raceRunning = false;
    Services::Analytics().ProgressionEvent(ProgressionStatus::Complete, ProgressionName(levelNumber));
}

void LevelAnalyticsManager::LogLevelFail() {
    if (!_raceRunning) return;
    _raceRunning = false;
    Services::Analytics().ProgressionEvent(ProgressionStatus::Fail, ProgressionName(levelNumber));
}

}   // namespace br
