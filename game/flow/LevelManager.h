#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/persistence/IDataPersistence.h"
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

// How the race of the level in play went, for reports and the inspector.
enum class RaceOutcome { None, Won, Lost, Died };

// One racer as the race was decided.
struct RacerSnapshot {
    bool present = false;
    int stage = 0;
    int bricks = 0;
    bool dead = false;
    int score = 0;
};

struct RaceRecord {
    RaceOutcome outcome = RaceOutcome::None;
    int winnerSlot = -1;             // the racer that reached the last stage first; -1 for none
    double playTime = -1.0;          // game clock at PlayGame; < 0 before it
    double endTime = -1.0;           // game clock when the race was decided
    std::array<int, 3> podium{-1, -1, -1};
    bool podiumFilled = false;
    std::array<RacerSnapshot, 4> racers{};   // by colour slot, taken when decided
};

// Owns the level in play: the shown level number (ever growing) and the layout number
// (1..60, wrapping), loading and tearing down the level, the buttons that start, skip or
// reload it, and the race on it: the four racers' callbacks, the winner, deaths, the
// leaderboard order, the podium and the booster offer on the second stage.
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

    int testLevelNumber = 0;                              // editor: > 0 loads this layout instead of the saved one
    SceneObject* levelParent = nullptr;                   // editor: every child is destroyed on Reset
    RandomBoosterManager* randomBoosterManager = nullptr; // editor
    LeaderboardManager* leaderboardManager = nullptr;     // editor
    NavMeshSurface* navMeshSurface = nullptr;             // editor
    CharacterController* player = nullptr;                // editor
    NonPlayerCharacter* nonPlayer1 = nullptr;             // editor
    NonPlayerCharacter* nonPlayer2 = nullptr;             // editor
    NonPlayerCharacter* nonPlayer3 = nullptr;             // editor
    LevelCoinManager* levelCoinManager = nullptr;         // editor
    UiButton* playButton = nullptr;                       // editor
    UiButton* adPlayButton = nullptr;                     // editor
    UiButton* skipLevelButton = nullptr;                  // editor
    UiButton* loadLevelButton = nullptr;                  // editor
    std::vector<UiText*> levelNumberTexts;                // editor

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
    bool isPlaying() const { return _isPlaying; }

    // The level copy in play; null before the first load, after a failed one, and once
    // destroyed.
    Level* currentLevel() const { return _currentLevel.Get(); }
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
    bool pausedForBooster() const { return _pausedForBooster; }
    const RaceRecord& race() const { return _race; }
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

    // Race.
    void InitCharacters();
    void InitNonPlayerCharacter(NonPlayerCharacter* nonPlayer, int slot);
    void SetActiveBricks(CharacterController& racer);
    void SetNewBrick(CharacterController& racer, bool withLimited);
    void EndLevel(CharacterController& racer);
    Routine ShowTopPlayersIE(CharacterController* first, std::uint64_t generation);
    // `finisher`, when given, leads whatever its score: the order the race ended in.
    void SetTopCharacters(const CharacterController* finisher = nullptr);
    void DeathCharacter(CharacterController& racer);
    void ShowRandomBoosterPanel(CharacterController& racer);
    void GiveBooster(BoosterType boosterType, std::uint64_t generation);
    // Racers in slot order ranked by score, best first; ties keep slot order.
    int RankRacers(std::array<int, kRacerCount>& slots) const;
    void Decide(RaceOutcome outcome, int winnerSlot);

    bool _isPlaying = false;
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
    bool _pausedForBooster = false;
    bool _boosterOffered = false;
    // This race's booster offer, read by the roulette's callbacks.
    std::uint64_t _boosterOfferGeneration = 0;
    bool _boosterOfferFree = false;
    BoosterType _boosterForAd{};
    std::uint64_t _boosterForAdGeneration = 0;
    std::function<void()> _boosterForAdClose;
    int _reportedTestLevel = 0;
    RaceRecord _race;

    // Reused every frame by the ranking.
    std::array<int, kRacerCount> _rankSlots{};
    std::array<bool, kRacerCount> _rankDeads{};

    friend class LevelManagerTestAccess;
};

} // namespace br
