#pragma once
#include "game/flow/GameEvent.h"
#include "game/flow/Singleton.h"

namespace br {

class LevelManager;

// Owns the game bus and raises the six game events. Before its first frame it starts the
// first level (Reset, then LoadLevel).
class GameManager : public Singleton<GameManager> {
public:
    LevelManager* levelManager = nullptr;   // set by the assembly
    GameEvent gameEvent;

    // The level number shown to the player; 0 without a LevelManager.
    int levelNumber() const;
    // Number of level layouts; 0 without a LevelManager.
    int numberOfLevels() const;

    Subscription SubscribeEvent(GameEventType eventType, GameEvent::Listener listener) {
        return gameEvent.SubscribeEvent(eventType, std::move(listener));
    }
    void UnsubscribeEvent(GameEventType eventType, Subscription& subscription) {
        gameEvent.UnsubscribeEvent(eventType, subscription);
    }

    // Reset, then LoadLevel, in the same call.
    void LoadLevel();
    void PlayGame();
    void LevelWon();
    void ShowLevelWonPanel();
    void GameOver();

    void OnStart() override;
};

}   // namespace br
