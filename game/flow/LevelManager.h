#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/persistence/IDataPersistence.h"
#include "game/race/RaceRecord.h"
#include "platform/core/EventList.h"
#include "platform/core/MathUtil.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class CharacterController;
class LeaderboardManager;
class Level;
class LevelCoinManager;
class NavMeshSurface;
class NonPlayerCharacter;
class Race;
class RandomBoosterManager;
class SceneObject;
class UiButton;
class UiText;
enum class BoosterType : std::int32_t;

// What a racer may ask about the level in play, bound to its colour slot and read at call
// time: the opponents' three questions. The autoplay bot gets the same for slot 0.
struct RacerQueries {
    // A loose brick to go for on `stage`, near `position`; null for none.
    std::function<SceneObject*(int stage, Vec3 position)> newBrickPosition;
    // The next step of its bridge on `stage` to lay; null for none.
    std::function<SceneObject*(int stage)> bridgeStep;
    // How many brick points of its colour `stage` has.
    std::function<int(int stage)> numberOfNewBricks;
};

// Owns the level in play: the shown level number (ever growing) and the layout number
// (1..60, wrapping), loading and tearing down the level, the buttons that start, skip or
// reload it, and the four racers on it. The race's rules (the winner, deaths, the leaderboard
// order, the podium and the booster offer on the second stage) are the Race beside it, which
// the racers' reports reach through here.
class LevelManager : public Component, public IDataPersistence {
public:
    static constexpr int kRacerCount = 4;
    static constexpr int kNumberOfLevels = 60;
    static constexpr int kStartingBrickBonus = 10;
    static constexpr int kLevelCoin = 50;
    static constexpr int kLastLevelWithWalls = 20;
    static constexpr int kFirstLevelWithBooster = 2;
    static constexpr int kFirstLevelWithPaidBooster = 5;
    static constexpr float kCoinGroundDelay = 1.4f;

    // Heightfield columns of navigation tiles a level load builds per frame (80000 take about
    // 2.5 ms on one core), so that no frame of it stalls; a small level's mesh takes one frame.
    long navMeshCellsPerFrame = 80000;    // a setting left at its default
    int testLevelNumber = 0;              // set by the assembly: > 0 loads this layout instead of the saved one
    SceneObject* levelParent = nullptr;   // set by the assembly: every child is destroyed on Reset
    RandomBoosterManager* randomBoosterManager = nullptr;   // set by the assembly
    LeaderboardManager* leaderboardManager = nullptr;       // set by the assembly
    NavMeshSurface* navMeshSurface = nullptr;               // set by the assembly
    CharacterController* player = nullptr;                  // set by the assembly
    NonPlayerCharacter* nonPlayer1 = nullptr;               // set by the assembly
    NonPlayerCharacter* nonPlayer2 = nullptr;               // set by the assembly
    NonPlayerCharacter* nonPlayer3 = nullptr;               // set by the assembly
    LevelCoinManager* levelCoinManager = nullptr;           // set by the assembly
    UiButton* playButton = nullptr;                         // set by the assembly
    UiButton* adPlayButton = nullptr;                       // set by the assembly
    UiButton* skipLevelButton = nullptr;                    // set by the assembly
    UiButton* loadLevelButton = nullptr;                    // set by the assembly
    std::vector<UiText*> levelNumberTexts;                  // set by the assembly

    // Raised once the racers of a freshly loaded level are set up (a frame after LoadLevel).
    EventList<> onCharactersInit;

    // "60" parsed.
    int numberOfLevels() const;
    // The level number shown to the player.
    int levelNumber() const;
    // The saved layout number, 1..numberOfLevels.
    int currentLevelNumber() const;
    // The layout to load: testLevelNumber when set, else the saved layout number.
    int LayoutNumber() const;
    bool isPlaying() const;

    // The level copy in play; null before the first load, after a failed one, and once
    // destroyed.
    Level* currentLevel() const;
    // The layout and level number the level in play was loaded with; 0 before a load.
    int layoutInPlay() const { return _layoutInPlay; }
    // Why the last load built no level ("level layout 7 cannot be loaded: ..."); empty once
    // a level loads. A run that sees it must stop or say so: no race can start.
    const std::string& loadError() const { return _loadError; }
    int levelNumberInPlay() const { return _levelNumberInPlay; }
    // The racers by colour slot (entries may be null when the scene lacks one).
    const std::array<CharacterController*, kRacerCount>& characters() const { return _characters; }
    bool charactersReady() const { return _charactersReady; }
    // The booster roulette is open and the race waits for the answer.
    bool pausedForBooster() const;
    const RaceRecord& race() const;
    // Counts level loads; what an earlier level left waiting checks it and stands down.
    std::uint64_t generation() const { return _generation; }
    // The same questions an opponent of `slot` gets.
    RacerQueries QueriesFor(int slot);

    // Why a layout number cannot be loaded: a number outside 1..kNumberOfLevels, or a layout
    // file that does not load. Empty when it can.
    static std::string LayoutProblem(int layoutNumber);

    void OnCreate() override;
    void OnFrame(float dt) override;

    // Text is copied as it is; a value that is not a usable number is replaced by its
    // default with one logged line, so later reads never fail.
    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

private:
    // Level lifecycle.
    void Reset();
    void LoadLevel();
    Routine LoadLevelIE(std::uint64_t generation);
    // The layout to load now: testLevelNumber when it names a layout that loads, else the
    // saved one (with an error naming the test layout and its problem).
    int ChooseLayout();
    void ShowLevelNumber();
    // On LevelWon (and a skipped level): level number + 1, layout number + 1 with the wrap
    // after the last layout, saved at once.
    void AddLevelNumber();
    void PlayGameWithExtraBricks();
    void SkipLevel();
    Routine SkipLevelIE();
    void ReloadLevel();

    // The racers and their reports, handed to the race's rules.
    void InitCharacters();
    void InitNonPlayerCharacter(NonPlayerCharacter* nonPlayer, int slot);
    void SetActiveBricks(CharacterController& racer);
    void SetNewBrick(CharacterController& racer, bool withLimited);
    void EndLevel(CharacterController& racer);
    // `finisher`, when given, leads whatever its score: the order the race ended in.
    void SetTopCharacters(const CharacterController* finisher = nullptr);
    void DeathCharacter(CharacterController& racer);

    Race* _raceRules = nullptr;   // on this object, made when this is created
    const std::string _numberOfLevels = "60";
    std::string _levelNumber = "1";
    std::string _currentLevelNumber = "1";
    std::array<CharacterController*, kRacerCount> _characters{};
    static constexpr std::array<int, 5> _numberOfCoins{100, 150, 200, 250, 300};

    Ref<Level> _currentLevel;
    std::string _loadError;
    int _layoutInPlay = 0;
    int _levelNumberInPlay = 0;
    // Counts level loads; routines and rewards of an earlier level check it and stand down.
    std::uint64_t _generation = 0;
    bool _charactersReady = false;
    bool _navMeshLoading = false;   // the level load builds the mesh over its frames
    int _reportedTestLevel = 0;

    friend class LevelManagerTestAccess;
    Subscriptions _subscriptions;   // released with the component
};

}   // namespace br
