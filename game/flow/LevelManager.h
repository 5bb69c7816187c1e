#pragma once
#include <string>

#include "game/persistence/IDataPersistence.h"
#include "platform/scene/Component.h"

namespace br {

// Owns the level in play: the shown level number (ever growing) and the layout number
// (1..60, wrapping). This first version keeps the numbers, saves them, advances them on a
// win and tracks whether the race runs; loading layouts and the race itself come later.
class LevelManager : public Component, public IDataPersistence {
public:
    int testLevelNumber = 0;   // editor: > 0 loads this layout instead of the saved one

    // "60" parsed.
    int numberOfLevels() const;
    // The level number shown to the player.
    int levelNumber() const;
    // The saved layout number, 1..numberOfLevels.
    int currentLevelNumber() const;
    // The layout to load: testLevelNumber when set, else the saved layout number.
    int LayoutNumber() const;
    bool isPlaying() const { return _isPlaying; }

    void OnCreate() override;

    // Text is copied as it is; a value that is not a usable number is replaced by its
    // default with one logged line, so later reads never fail.
    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

private:
    void Reset();
    // On LevelWon (and a skipped level): level number + 1, layout number + 1 with the wrap
    // after the last layout, saved at once.
    void AddLevelNumber();

    bool _isPlaying = false;
    const std::string _numberOfLevels = "60";
    std::string _levelNumber = "1";
    std::string _currentLevelNumber = "1";

    friend class LevelManagerTestAccess;
};

} // namespace br
