/*
 * Loads levels over several frames and connects the racers on them to the race's rules. A Reset
 * event tears the level down and raises the generation; the LoadLevel event then starts a routine
 * that copies the layout, builds the navigation mesh in portions and sets up the racers last.
 * Since that routine and the ad rewards finish later, they compare the generation they started
 * with and give up when it has changed. Wins and skips advance the saved numbers, which the next
 * load reads.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <limits>

#include "game/boosters/RandomBoosterManager.h"
#include "game/bricks/NewBrick.h"
#include "game/characters/CharacterController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/LevelCoinManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardManager.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DecimalText.h"
#include "game/persistence/GameData.h"
#include "game/race/Race.h"
#include "game/resources/ResourcesManager.h"
#include "game/services/AdManager.h"
#include "platform/core/HeapTrim.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace br {

int LevelManager::numberOfLevels() const { return DecimalText::Parse(_numberOfLevels).value_or(kNumberOfLevels); }
int LevelManager::levelNumber() const { return DecimalText::Parse(_levelNumber).value_or(1); }
int LevelManager::currentLevelNumber() const { return DecimalText::Parse(_currentLevelNumber).value_or(1); }
// The test number is returned unchecked here: with testLevelNumber 99 this gives 99, while
// ChooseLayout falls back to the saved layout. What was really loaded is in layoutInPlay.
int LevelManager::LayoutNumber() const { return testLevelNumber > 0 ? testLevelNumber : currentLevelNumber(); }

Level* LevelManager::currentLevel() const { return _currentLevel.Get(); }
bool LevelManager::isPlaying() const { return _raceRules && _raceRules->IsPlaying(); }
bool LevelManager::pausedForBooster() const { return _raceRules && _raceRules->PausedForBooster(); }
const RaceRecord& LevelManager::race() const {
    // A shared empty record lets callers hold a reference even before OnCreate has found or added
    // the Race.
    static const RaceRecord none;
    return _raceRules ? _raceRules->Record() : none;
}

void LevelManager::OnCreate() {
    // The Race has to exist before the subscriptions below, because their handlers, Reset and
    // OnFrame use _raceRules without a null check.
    _raceRules = Object().GetComponent<Race>();
    if (!_raceRules) _raceRules = &Object().AddComponent<Race>();
    _raceRules->levelManager = this;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("LevelManager: no GameManager to subscribe to");
    } else {
        _subscriptions += gm->SubscribeEvent(GameEventType::Reset, [this] { Reset(); });
        _subscriptions += gm->SubscribeEvent(GameEventType::LoadLevel, [this] { LoadLevel(); });
        _subscriptions += gm->SubscribeEvent(GameEventType::PlayGame, [this] { _raceRules->Play(); });
        _subscriptions += gm->SubscribeEvent(GameEventType::LevelWon, [this] { AddLevelNumber(); });
    }

    // The index in this array is the racer's colour slot, with the player at 0. A missing racer
    // leaves a null entry instead of closing the gap, so the others keep their colours and every
    // loop over the array must skip nulls.
    _characters = {player, nonPlayer1 ? nonPlayer1->character : nullptr, nonPlayer2 ? nonPlayer2->character : nullptr,
                   nonPlayer3 ? nonPlayer3->character : nullptr};

    // Buttons outlive nothing here: they and this manager live as long as the game scene.
    if (playButton)
        _subscriptions += playButton->onClick.Subscribe([] {
            if (GameManager* g = GameManager::Instance()) g->PlayGame();
        });
    if (adPlayButton) _subscriptions += adPlayButton->onClick.Subscribe([this] { PlayGameWithExtraBricks(); });
    if (skipLevelButton) _subscriptions += skipLevelButton->onClick.Subscribe([this] { SkipLevel(); });
    if (loadLevelButton) _subscriptions += loadLevelButton->onClick.Subscribe([this] { ReloadLevel(); });
}

void LevelManager::OnFrame(float) { _raceRules->Frame(); }

// ---- level lifecycle ------------------------------------------------------------------------

void LevelManager::Reset() {
    _raceRules->Reset();
    _charactersReady = false;
    // From here on, a load still waiting for a frame, or a reward still waiting for its ad,
    // belongs to an older generation and stops at its next check. LoadLevel passes the new value
    // to the routine it starts.
    ++_generation;
    // The abandoned load returns without clearing this flag, so it is cleared here.
    _navMeshLoading = false;

    if (levelParent) {
        // Destruction waits for the end of the frame: the racers' resets below still lay
        // their bricks on the level that is going.
        const std::vector<SceneObject*> children = levelParent->Children();
        for (SceneObject* child : children) GetScene().Destroy(child);
    }
    for (CharacterController* racer : _characters)
        if (racer) racer->Reset();
}

void LevelManager::LoadLevel() { StartRoutine(LoadLevelIE(_generation)); }

std::string LevelManager::LayoutProblem(int layoutNumber) {
    if (layoutNumber < 1 || layoutNumber > kNumberOfLevels)
        return "level layout " + std::to_string(layoutNumber) + " does not exist (layouts are 1 to " +
            std::to_string(kNumberOfLevels) + ")";
    std::string error;
    // The layout is actually fetched, so an unreadable resource is reported just like a number out
    // of range.
    if (!ResourcesManager::GetLevel(layoutNumber, &error).Valid())
        return "level layout " + std::to_string(layoutNumber) +
            " cannot be loaded: " + (error.empty() ? std::string("no level resource") : error);
    return {};
}

int LevelManager::ChooseLayout() {
    const int saved = currentLevelNumber();
    // Zero or a negative test number means no test layout. The saved layout is returned without
    // trying it here; LoadLevelIE handles one that does not load.
    if (testLevelNumber <= 0) return saved;
    const std::string problem = LayoutProblem(testLevelNumber);
    if (problem.empty()) return testLevelNumber;
    // Said once per test number, not at every reload of the run.
    if (_reportedTestLevel != testLevelNumber) {
        Log::Error("testLevelNumber: " + problem + "; loading the saved layout " + std::to_string(saved));
        _reportedTestLevel = testLevelNumber;
    }
    return saved;
}

Routine LevelManager::LoadLevelIE(std::uint64_t generation) {
    // Cleared before anything can fail, so that a failed load leaves currentLevel null and not
    // pointing at the level being destroyed.
    _currentLevel = Ref<Level>();
    _layoutInPlay = ChooseLayout();
    // Kept apart from the saved number, which AddLevelNumber raises on a win while this level is
    // still on screen.
    _levelNumberInPlay = levelNumber();

    std::string error;
    Template level = ResourcesManager::GetLevel(_layoutInPlay, &error);
    if (!level.Valid()) {
        _loadError = "level layout " + std::to_string(_layoutInPlay) + " cannot be loaded: " + error;
        Log::Error("LevelManager: " + _loadError);
        ShowLevelNumber();
        co_return;
    }
    SceneObject& copy = level.Instantiate(GetScene(), levelParent);
    Level* loaded = copy.GetComponent<Level>();
    if (!loaded) {
        _loadError = "level layout " + std::to_string(_layoutInPlay) + " has no Level on its root";
        Log::Error("LevelManager: " + _loadError);
        // The copy already hangs under levelParent, so it is removed here and not left in the
        // scene until the next Reset.
        GetScene().Destroy(copy);
        ShowLevelNumber();
        co_return;
    }
    _currentLevel = Ref<Level>(loaded);
    _loadError.clear();

    // Colour numbers are given out before the level's Init, several steps ahead of the racers'
    // full set-up in InitCharacters.
    for (std::size_t i = 0; i < _characters.size(); ++i)
        if (_characters[i]) _characters[i]->SetColorNumber(static_cast<int>(i));

    Level::SetCoinCallback setCoin;
    // The level keeps these callbacks, so they hold Refs and do nothing once the coin manager or
    // the mesh surface is gone.
    if (levelCoinManager)
        setCoin = [coins = Ref<LevelCoinManager>(levelCoinManager)](int amount) {
            if (coins) coins->SetLevelCoin(amount);
        };
    Level::BuildNavMeshCallback buildNavMesh;
    if (navMeshSurface)
        buildNavMesh = [surface = Ref<NavMeshSurface>(navMeshSurface), self = Ref<LevelManager>(this)] {
            // A racer off the mesh while the load builds it gets the one on its way.
            if (surface && !(self && self->_navMeshLoading)) surface->BuildNavMesh();
        };
    // The limit goes by the shown level number, not the layout: layout 1 gets true as level 1 but
    // false when it comes round again as level 61.
    loaded->Init(_numberOfCoins, std::move(setCoin), std::move(buildNavMesh), levelNumber() <= kLastLevelWithWalls);

    // A key picked up on this level number is not offered again when the level is replayed.
    const ChestKeyManager* keys = ChestKeyManager::Instance();
    // Without a key manager the comparison is with 0, which no valid level number equals, so the
    // key is added.
    if ((keys ? keys->keyLevelNumber() : 0) != levelNumber()) loaded->AddChestKey();

    ShowLevelNumber();
    // The old level's mesh goes before the first wait. With the flag set as well, rebuild requests
    // from the level are ignored until the portioned build below is done.
    if (navMeshSurface) navMeshSurface->RemoveData();
    _navMeshLoading = navMeshSurface != nullptr;

    // Asked between frames (a button clicked in the window), the level was laid out at the
    // expense of the frame that comes next: the mesh waits for the one after.
    const bool betweenFrames = !GetScene().InTick();
    co_await NextFrame{};
    // This check has to follow every wait in the routine: the generation catches a newer load, and
    // the Ref catches a level destroyed in any other way. Without it, the rest would work on a
    // level that is gone.
    if (generation != _generation || !_currentLevel) co_return;   // replaced meanwhile
    if (betweenFrames) {
        co_await NextFrame{};
        if (generation != _generation || !_currentLevel) co_return;
    }

    if (navMeshSurface) {
        // A few tiles a frame: a large level's whole mesh is longer than a frame may take.
        navMeshSurface->StartBuildNavMesh();
        while (!navMeshSurface->ContinueBuild(navMeshCellsPerFrame)) {
            co_await NextFrame{};
            if (generation != _generation || !_currentLevel) co_return;   // replaced meanwhile
        }
        // Cleared even if the build produced no mesh, so the level's own rebuild callback works
        // again. A missing mesh is logged and the load still goes on to set up the racers.
        _navMeshLoading = false;
        if (!navMeshSurface->HasData())
            Log::Error("LevelManager: no navigation mesh for layout " + std::to_string(_layoutInPlay) + ": " +
                       navMeshSurface->LastError());
        // The racers' set-up on a frame of its own: with the mesh's last tiles it would take
        // a large layout's frame over budget.
        co_await NextFrame{};
        if (generation != _generation || !_currentLevel) co_return;   // replaced meanwhile
    }
    InitCharacters();
    // The last level went at the reset: what it freed need not stay resident.
    HeapTrim::ReturnFreePages();
}

void LevelManager::ShowLevelNumber() {
    for (UiText* label : levelNumberTexts)
        if (label) label->text = "Lvl " + _levelNumber;
}

// The two numbers part ways after the last layout: level 60 on layout 60 becomes level 61 on
// layout 1. At the largest int the level number stays put instead of overflowing, while the layout
// still moves on.
void LevelManager::AddLevelNumber() {
    const int level = levelNumber();
    if (level < std::numeric_limits<int>::max()) _levelNumber = DecimalText::Format(level + 1);
    const int layout = currentLevelNumber();
    _currentLevelNumber = layout < numberOfLevels() ? DecimalText::Format(layout + 1) : "1";
    // Saved after both numbers have changed, so the stored pair belongs together.
    if (DataPersistenceManager* dpm = DataPersistenceManager::Instance()) dpm->SaveData();
}

void LevelManager::PlayGameWithExtraBricks() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    const std::uint64_t generation = _generation;
    ads->ShowRewardedAd([self = Ref<LevelManager>(this), generation] {
        // Only for the level the offer was made on, before its race started.
        if (!self || self->_generation != generation || self->race().playTime >= 0.0) return;
        // The bricks are handed over before PlayGame, so the player already carries them when the
        // race begins.
        if (self->player) self->player->AddBrick(kStartingBrickBonus);
        if (GameManager* g = GameManager::Instance()) g->PlayGame();
    });
}

void LevelManager::SkipLevel() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    const std::uint64_t generation = _generation;
    ads->ShowRewardedAd([self = Ref<LevelManager>(this), generation] {
        // Unlike the extra bricks, a skip is also accepted while the race is running; only a
        // change of level cancels it.
        if (!self || self->_generation != generation) return;
        // The skip runs in a routine of its own, so the level is not torn down inside the ad's
        // callback.
        self->StartRoutine(self->SkipLevelIE());
    });
}

Routine LevelManager::SkipLevelIE() {
    const std::uint64_t generation = _generation;
    co_await NextFrame{};
    if (generation != _generation) co_return;   // something else loaded a level meanwhile
    // The numbers must advance before LoadLevel, since the load reads them to choose the layout
    // and the label.
    AddLevelNumber();
    if (GameManager* g = GameManager::Instance()) g->LoadLevel();
}

// The saved numbers are left alone here. After a win they have already been advanced by the
// LevelWon event, so this loads the next layout; otherwise it loads the same one again. The load
// is requested before the ad is shown.
void LevelManager::ReloadLevel() {
    if (GameManager* g = GameManager::Instance()) g->LoadLevel();
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
}

// Each number is checked on its own, so a bad one does not reset the other: level "75" with layout
// "61" keeps 75 and falls back to layout 1. The level number has no upper limit.
void LevelManager::LoadData(GameData& data) {
    _levelNumber = data.levelNumber;
    _currentLevelNumber = data.currentLevelNumber;
    const auto level = DecimalText::Parse(_levelNumber);
    if (!level || *level < 1) {
        Log::Warning("Saved levelNumber " + Log::Quote(_levelNumber) + " is not a level number; using 1");
        _levelNumber = std::string("1");   // not a literal assignment: GCC 12 warns falsely (-Wrestrict)
    }
    // A layout outside 1..60 has no level resource.
    const auto layout = DecimalText::Parse(_currentLevelNumber);
    if (!layout || *layout < 1 || *layout > numberOfLevels()) {
        Log::Warning("Saved currentLevelNumber " + Log::Quote(_currentLevelNumber) +
                     " is not a layout number; using 1");
        _currentLevelNumber = std::string("1");
    }
}

void LevelManager::SaveData(GameData& data) {
    data.levelNumber = _levelNumber;
    data.currentLevelNumber = _currentLevelNumber;
}

// ---- race -----------------------------------------------------------------------------------

RacerQueries LevelManager::QueriesFor(int slot) {
    // Each function holds a Ref and looks up the current level when called, so it can be kept
    // across a reload. With no level in play, the answers are null, null and 0.
    Ref<LevelManager> self(this);
    RacerQueries q;
    q.newBrickPosition = [self, slot](int stage, Vec3 position) -> SceneObject* {
        Level* level = self ? self->currentLevel() : nullptr;
        NewBrick* brick = level ? level->GetNewBrickPosition(stage, slot, position) : nullptr;
        return brick ? &brick->Object() : nullptr;
    };
    q.bridgeStep = [self, slot](int stage) -> SceneObject* {
        Level* level = self ? self->currentLevel() : nullptr;
        BridgeStep* step = level ? level->GetLastChangeableStep(stage, slot) : nullptr;
        return step ? &step->Object() : nullptr;
    };
    q.numberOfNewBricks = [self, slot](int stage) {
        Level* level = self ? self->currentLevel() : nullptr;
        return level ? level->GetNumberOfNewBricks(stage, slot) : 0;
    };
    return q;
}

// Runs at the end of each load that was not replaced. All racers are initialised before any
// opponent gets its queries, and the ready flag is set before the event, so its listeners already
// see charactersReady as true.
void LevelManager::InitCharacters() {
    for (std::size_t i = 0; i < _characters.size(); ++i) {
        CharacterController* racer = _characters[i];
        if (!racer) continue;
        racer->Init(
            static_cast<int>(i), [this](CharacterController& r) { EndLevel(r); }, [this] { return isPlaying(); },
            [this](CharacterController& r) { SetActiveBricks(r); },
            [this](CharacterController& r) { DeathCharacter(r); },
            [this](CharacterController& r, bool withLimited) { SetNewBrick(r, withLimited); },
            [this](int stage) -> SceneObject* {
                Level* level = currentLevel();
                return level ? level->GetNeutralBrickParent(stage) : nullptr;
            },
            racer == player);
        // Done after Init, because the bricks to show are chosen by the racer's colour and stage.
        SetActiveBricks(*racer);
    }
    // The slots must match the order of _characters in OnCreate, or an opponent would be sent to
    // bricks and steps of another colour.
    InitNonPlayerCharacter(nonPlayer1, 1);
    InitNonPlayerCharacter(nonPlayer2, 2);
    InitNonPlayerCharacter(nonPlayer3, 3);
    _charactersReady = true;
    onCharactersInit.Invoke();
}

void LevelManager::InitNonPlayerCharacter(NonPlayerCharacter* nonPlayer, int slot) {
    if (!nonPlayer) return;
    RacerQueries q = QueriesFor(slot);
    nonPlayer->Init(std::move(q.newBrickPosition), std::move(q.bridgeStep), std::move(q.numberOfNewBricks));
}

void LevelManager::SetActiveBricks(CharacterController& racer) {
    if (Level* level = currentLevel()) {
        // Everything of this colour is switched off first and then only the current stage switched
        // on, so a racer moving up leaves no active bricks on the stage behind it. Other colours
        // are not touched.
        level->SetActiveAllBricks(racer.colorNumber(), false);
        level->SetActiveBricks(racer.stageNumber(), racer.colorNumber(), true);
    }
    // Reached on each of the racer's reports and once during set-up, with or without a level; the
    // Race decides whether a panel opens.
    _raceRules->ShowRandomBoosterPanel(racer);
}

void LevelManager::SetNewBrick(CharacterController& racer, bool withLimited) {
    if (Level* level = currentLevel()) level->SetNewBrick(racer.stageNumber(), racer.colorNumber(), withLimited);
}

// The racers' callbacks come through here, so they depend on this manager and not on the Race
// itself.
void LevelManager::EndLevel(CharacterController& racer) { _raceRules->EndLevel(racer); }
void LevelManager::SetTopCharacters(const CharacterController* finisher) { _raceRules->SetTopCharacters(finisher); }
void LevelManager::DeathCharacter(CharacterController& racer) { _raceRules->DeathCharacter(racer); }

}   // namespace br
