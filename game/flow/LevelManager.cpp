#include "game/flow/LevelManager.h"

#include <limits>

#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DecimalText.h"
#include "game/persistence/GameData.h"
#include "platform/core/Log.h"

namespace br {

int LevelManager::numberOfLevels() const { return DecimalText::Parse(_numberOfLevels).value_or(60); }
int LevelManager::levelNumber() const { return DecimalText::Parse(_levelNumber).value_or(1); }
int LevelManager::currentLevelNumber() const { return DecimalText::Parse(_currentLevelNumber).value_or(1); }
int LevelManager::LayoutNumber() const { return testLevelNumber > 0 ? testLevelNumber : currentLevelNumber(); }

void LevelManager::OnCreate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("LevelManager: no GameManager to subscribe to");
        return;
    }
    gm->SubscribeEvent(GameEventType::Reset, [this] { Reset(); });
    gm->SubscribeEvent(GameEventType::PlayGame, [this] { _isPlaying = true; });
    gm->SubscribeEvent(GameEventType::LevelWon, [this] { AddLevelNumber(); });
}

void LevelManager::Reset() { _isPlaying = false; }

void LevelManager::AddLevelNumber() {
    const int level = levelNumber();
    if (level < std::numeric_limits<int>::max()) _levelNumber = DecimalText::Format(level + 1);
    const int layout = currentLevelNumber();
    _currentLevelNumber = layout < numberOfLevels() ? DecimalText::Format(layout + 1) : "1";
    if (DataPersistenceManager* dpm = DataPersistenceManager::Instance()) dpm->SaveData();
}

void LevelManager::LoadData(GameData& data) {
    _levelNumber = data.levelNumber;
    _currentLevelNumber = data.currentLevelNumber;
    const auto level = DecimalText::Parse(_levelNumber);
    if (!level || *level < 1) {
        Log::Warning("Saved levelNumber \"" + _levelNumber + "\" is not a level number; using 1");
        _levelNumber = std::string("1");   // not a literal assignment: GCC 12 warns falsely (-Wrestrict)
    }
    // A layout outside 1..60 has no level resource.
    const auto layout = DecimalText::Parse(_currentLevelNumber);
    if (!layout || *layout < 1 || *layout > numberOfLevels()) {
        Log::Warning("Saved currentLevelNumber \"" + _currentLevelNumber + "\" is not a layout number; using 1");
        _currentLevelNumber = std::string("1");
    }
}

void LevelManager::SaveData(GameData& data) {
    data.levelNumber = _levelNumber;
    data.currentLevelNumber = _currentLevelNumber;
}

} // namespace br
