/*
 * Turns each step of the game into a raise on the bus and answers level questions through the
 * LevelManager.
 */
#include "game/flow/GameManager.h"

#include "game/flow/LevelManager.h"

namespace br {

int GameManager::levelNumber() const { return levelManager ? levelManager->levelNumber() : 0; }
int GameManager::numberOfLevels() const { return levelManager ? levelManager->numberOfLevels() : 0; }

void GameManager::LoadLevel() {
    // LevelManager tears the old level down on Reset, so LoadLevel must follow it or the new level
    // would be destroyed too.
    gameEvent.InvokeEvent(GameEventType::Reset);
    gameEvent.InvokeEvent(GameEventType::LoadLevel);
}

void GameManager::PlayGame() { gameEvent.InvokeEvent(GameEventType::PlayGame); }
void GameManager::LevelWon() { gameEvent.InvokeEvent(GameEventType::LevelWon); }
void GameManager::ShowLevelWonPanel() { gameEvent.InvokeEvent(GameEventType::LevelWonPanel); }
void GameManager::GameOver() { gameEvent.InvokeEvent(GameEventType::GameOver); }

void GameManager::OnStart() { LoadLevel(); }

}   // namespace br
