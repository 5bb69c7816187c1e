#include "game/flow/LevelManager.h"

#include <algorithm>
#include <limits>

#include "game/boosters/RandomBoosterManager.h"
#include "game/characters/CharacterController.h"
#include "game/characters/NonPlayerCharacter.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/LevelCoinManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardManager.h"
#include "game/level/BridgeStep.h"
#include "game/level/Level.h"
#include "game/bricks/NewBrick.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/DecimalText.h"
#include "game/persistence/GameData.h"
#include "game/resources/ResourcesManager.h"
#include "game/services/AdManager.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "platform/scene/IdRef.h"

namespace br {

int LevelManager::numberOfLevels() const { return DecimalText::Parse(_numberOfLevels).value_or(kNumberOfLevels); }
int LevelManager::levelNumber() const { return DecimalText::Parse(_levelNumber).value_or(1); }
int LevelManager::currentLevelNumber() const { return DecimalText::Parse(_currentLevelNumber).value_or(1); }
int LevelManager::LayoutNumber() const { return testLevelNumber > 0 ? testLevelNumber : currentLevelNumber(); }

void LevelManager::OnCreate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("LevelManager: no GameManager to subscribe to");
    } else {
        gm->SubscribeEvent(GameEventType::Reset, [this] { Reset(); });
        gm->SubscribeEvent(GameEventType::LoadLevel, [this] { LoadLevel(); });
        gm->SubscribeEvent(GameEventType::PlayGame, [this] {
            // A decided race, or one waiting for the booster answer, is not started again.
            if (_race.outcome != RaceOutcome::None || _pausedForBooster) return;
            _isPlaying = true;
            if (_race.playTime < 0.0) _race.playTime = GetScene().Time();
        });
        gm->SubscribeEvent(GameEventType::LevelWon, [this] { AddLevelNumber(); });
    }

    _characters = {player, nonPlayer1 ? nonPlayer1->character : nullptr, nonPlayer2 ? nonPlayer2->character : nullptr,
                   nonPlayer3 ? nonPlayer3->character : nullptr};

    // Buttons outlive nothing here: they and this manager live as long as the game scene.
    if (playButton)
        playButton->onClick.Subscribe([] {
            if (GameManager* g = GameManager::Instance()) g->PlayGame();
        });
    if (adPlayButton) adPlayButton->onClick.Subscribe([this] { PlayGameWithExtraBricks(); });
    if (skipLevelButton) skipLevelButton->onClick.Subscribe([this] { SkipLevel(); });
    if (loadLevelButton) loadLevelButton->onClick.Subscribe([this] { ReloadLevel(); });
}

void LevelManager::OnFrame(float) {
    if (_isPlaying) SetTopCharacters();
}

// ---- level lifecycle ------------------------------------------------------------------------

void LevelManager::Reset() {
    _isPlaying = false;
    _charactersReady = false;
    _boosterOffered = false;
    if (_pausedForBooster && randomBoosterManager && randomBoosterManager->randomBoosterPanel)
        randomBoosterManager->randomBoosterPanel->SetActive(false);   // an offer of the level that goes
    _pausedForBooster = false;
    _race = RaceRecord{};
    ++_generation;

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
    if (!ResourcesManager::GetLevel(layoutNumber, &error).Valid())
        return "level layout " + std::to_string(layoutNumber) + " cannot be loaded: " +
               (error.empty() ? std::string("no level resource") : error);
    return {};
}

int LevelManager::ChooseLayout() {
    const int saved = currentLevelNumber();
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
    _currentLevel = Ref<Level>();
    _layoutInPlay = ChooseLayout();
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
        GetScene().Destroy(copy);
        ShowLevelNumber();
        co_return;
    }
    _currentLevel = Ref<Level>(loaded);
    _loadError.clear();

    for (std::size_t i = 0; i < _characters.size(); ++i)
        if (_characters[i]) _characters[i]->SetColorNumber(static_cast<int>(i));

    Level::SetCoinCallback setCoin;
    if (levelCoinManager)
        setCoin = [coins = Ref<LevelCoinManager>(levelCoinManager)](int amount) {
            if (coins) coins->SetLevelCoin(amount);
        };
    Level::BuildNavMeshCallback buildNavMesh;
    if (navMeshSurface)
        buildNavMesh = [surface = Ref<NavMeshSurface>(navMeshSurface)] {
            if (surface) surface->BuildNavMesh();
        };
    loaded->Init(_numberOfCoins, std::move(setCoin), std::move(buildNavMesh), levelNumber() <= kLastLevelWithWalls);

    // A key picked up on this level number is not offered again when the level is replayed.
    const ChestKeyManager* keys = ChestKeyManager::Instance();
    if ((keys ? keys->keyLevelNumber() : 0) != levelNumber()) loaded->AddChestKey();

    ShowLevelNumber();
    if (navMeshSurface) navMeshSurface->RemoveData();

    co_await NextFrame{};
    if (generation != _generation || !_currentLevel) co_return;   // replaced meanwhile

    if (navMeshSurface && !navMeshSurface->BuildNavMesh())
        Log::Error("LevelManager: no navigation mesh for layout " + std::to_string(_layoutInPlay) + ": " +
                   navMeshSurface->LastError());
    InitCharacters();
}

void LevelManager::ShowLevelNumber() {
    for (UiText* label : levelNumberTexts)
        if (label) label->text = "Lvl " + _levelNumber;
}

void LevelManager::AddLevelNumber() {
    const int level = levelNumber();
    if (level < std::numeric_limits<int>::max()) _levelNumber = DecimalText::Format(level + 1);
    const int layout = currentLevelNumber();
    _currentLevelNumber = layout < numberOfLevels() ? DecimalText::Format(layout + 1) : "1";
    if (DataPersistenceManager* dpm = DataPersistenceManager::Instance()) dpm->SaveData();
}

void LevelManager::PlayGameWithExtraBricks() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    const std::uint64_t generation = _generation;
    ads->ShowRewardedAd([self = Ref<LevelManager>(this), generation] {
        // Only for the level the offer was made on, before its race started.
        if (!self || self->_generation != generation || self->_race.playTime >= 0.0) return;
        if (self->player) self->player->AddBrick(kStartingBrickBonus);
        if (GameManager* g = GameManager::Instance()) g->PlayGame();
    });
}

void LevelManager::SkipLevel() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    const std::uint64_t generation = _generation;
    ads->ShowRewardedAd([self = Ref<LevelManager>(this), generation] {
        if (!self || self->_generation != generation) return;
        self->StartRoutine(self->SkipLevelIE());
    });
}

Routine LevelManager::SkipLevelIE() {
    const std::uint64_t generation = _generation;
    co_await NextFrame{};
    if (generation != _generation) co_return;   // something else loaded a level meanwhile
    AddLevelNumber();
    if (GameManager* g = GameManager::Instance()) g->LoadLevel();
}

void LevelManager::ReloadLevel() {
    if (GameManager* g = GameManager::Instance()) g->LoadLevel();
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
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

// ---- race -----------------------------------------------------------------------------------

RacerQueries LevelManager::QueriesFor(int slot) {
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

void LevelManager::InitCharacters() {
    for (std::size_t i = 0; i < _characters.size(); ++i) {
        CharacterController* racer = _characters[i];
        if (!racer) continue;
        racer->Init(
            static_cast<int>(i), [this](CharacterController& r) { EndLevel(r); }, [this] { return _isPlaying; },
            [this](CharacterController& r) { SetActiveBricks(r); }, [this](CharacterController& r) { DeathCharacter(r); },
            [this](CharacterController& r, bool withLimited) { SetNewBrick(r, withLimited); },
            [this](int stage) -> SceneObject* {
                Level* level = currentLevel();
                return level ? level->GetNeutralBrickParent(stage) : nullptr;
            },
            racer == player);
        SetActiveBricks(*racer);
    }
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
        level->SetActiveAllBricks(racer.colorNumber(), false);
        level->SetActiveBricks(racer.stageNumber(), racer.colorNumber(), true);
    }
    ShowRandomBoosterPanel(racer);
}

void LevelManager::SetNewBrick(CharacterController& racer, bool withLimited) {
    if (Level* level = currentLevel()) level->SetNewBrick(racer.stageNumber(), racer.colorNumber(), withLimited);
}

void LevelManager::Decide(RaceOutcome outcome, int winnerSlot) {
    _race.outcome = outcome;
    _race.winnerSlot = winnerSlot;
    _race.endTime = GetScene().Time();
    for (std::size_t i = 0; i < _characters.size(); ++i) {
        const CharacterController* racer = _characters[i];
        if (!racer) continue;
        _race.racers[i] = {true, racer->stageNumber(), racer->numberOfBricks(), racer->isDead(), racer->score()};
    }
}

void LevelManager::EndLevel(CharacterController& racer) {
    // Only the first racer on the last stage while the race runs ends it.
    if (!_isPlaying) return;
    _isPlaying = false;
    // The board keeps this order until the next race. Ranked by score alone, a winner that
    // spent its bricks on the last bridge could trail racers still carrying theirs below.
    SetTopCharacters(&racer);
    GameManager* gm = GameManager::Instance();
    if (racer.isPlayer()) {
        Decide(RaceOutcome::Won, racer.colorNumber());
        if (levelCoinManager) levelCoinManager->SetLevelCoin(kLevelCoin);
        if (DelayAction* delay = DelayAction::Instance())
            delay->StartAction(
                [level = _currentLevel] {
                    if (Level* l = level.Get()) l->ShowCoinGround();
                },
                kCoinGroundDelay);
        if (gm) gm->LevelWon();
    } else {
        Decide(RaceOutcome::Lost, racer.colorNumber());
        if (gm) gm->GameOver();
    }
    StartRoutine(ShowTopPlayersIE(&racer, _generation));
}

int LevelManager::RankRacers(std::array<int, kRacerCount>& slots) const {
    int n = 0;
    for (std::size_t i = 0; i < _characters.size(); ++i)
        if (_characters[i]) slots[static_cast<std::size_t>(n++)] = static_cast<int>(i);
    // Insertion sort: stable, so equal scores keep slot order (the player before opponent 1,
    // and so on), and unlike std::stable_sort it takes no buffer from the heap every frame.
    for (int i = 1; i < n; ++i) {
        const int slot = slots[static_cast<std::size_t>(i)];
        const int score = _characters[static_cast<std::size_t>(slot)]->score();
        int j = i;
        for (; j > 0 && _characters[static_cast<std::size_t>(slots[static_cast<std::size_t>(j - 1)])]->score() < score; --j)
            slots[static_cast<std::size_t>(j)] = slots[static_cast<std::size_t>(j - 1)];
        slots[static_cast<std::size_t>(j)] = slot;
    }
    return n;
}

Routine LevelManager::ShowTopPlayersIE(CharacterController* first, std::uint64_t generation) {
    co_await NextFrame{};
    Level* level = currentLevel();
    if (generation != _generation || !level) co_return;
    const std::vector<Vec3> positions = level->GetStepPositions();
    if (positions.size() < 3) {
        Log::Error("LevelManager: layout " + std::to_string(_layoutInPlay) + " has fewer than three podium steps");
        co_return;
    }
    std::array<CharacterController*, kRacerCount - 1> others{};
    std::size_t count = 0;
    for (CharacterController* racer : _characters)
        if (racer && racer != first) others[count++] = racer;
    std::stable_sort(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const CharacterController* a, const CharacterController* b) { return a->score() > b->score(); });

    first->SetWinnerPosition(positions[0], true);
    _race.podium = {first->colorNumber(), -1, -1};
    for (std::size_t i = 0; i < count; ++i) {
        CharacterController* racer = others[i];
        if (i < 2) {
            racer->SetWinnerPosition(positions[i + 1], false);
            _race.podium[i + 1] = racer->colorNumber();
        } else {
            // The last stays where it is, but stops and turns.
            racer->SetWinnerPosition(racer->Object().Position(), false);
        }
    }
    _race.podiumFilled = true;
    level->SetStepColor(first->material, count > 0 ? others[0]->material : nullptr,
                        count > 1 ? others[1]->material : nullptr);
}

void LevelManager::SetTopCharacters(const CharacterController* finisher) {
    const int n = RankRacers(_rankSlots);
    if (finisher) {
        const auto end = _rankSlots.begin() + n;
        const auto at = std::find_if(_rankSlots.begin(), end, [&](int slot) {
            return _characters[static_cast<std::size_t>(slot)] == finisher;
        });
        if (at != end) std::rotate(_rankSlots.begin(), at, at + 1);
    }
    for (int r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(r);
        _rankDeads[i] = _characters[static_cast<std::size_t>(_rankSlots[i])]->isDead();
    }
    if (leaderboardManager)
        leaderboardManager->Set(std::span<const int>(_rankSlots.data(), static_cast<std::size_t>(n)),
                                std::span<const bool>(_rankDeads.data(), static_cast<std::size_t>(n)));
}

void LevelManager::DeathCharacter(CharacterController& racer) {
    if (Level* level = currentLevel()) {
        if (racer.hitColorNumber() < 0) {
            // Never knocked down this race: its bricks leave the race.
            level->SetActiveAllBricks(racer.colorNumber(), false);
        } else {
            // Its lying bricks go to whoever knocked it down last.
            level->SetAllBricks(racer.stageNumber(), racer.colorNumber(), racer.hitColorNumber());
        }
    }
    // A player dying while the booster offer waits ends the race as well: the offer must not
    // resume a race whose player is dead.
    if (racer.isPlayer() && (_isPlaying || _pausedForBooster)) {
        _isPlaying = false;
        if (_pausedForBooster && randomBoosterManager && randomBoosterManager->randomBoosterPanel)
            randomBoosterManager->randomBoosterPanel->SetActive(false);
        _pausedForBooster = false;
        Decide(RaceOutcome::Died, -1);
        if (GameManager* gm = GameManager::Instance()) gm->GameOver();
    }
}

void LevelManager::ShowRandomBoosterPanel(CharacterController& racer) {
    if (racer.stageNumber() != 1 || levelNumber() < kFirstLevelWithBooster || !racer.isPlayer()) return;
    // Once per race, and only while it runs: a dead player falling onto the second stage, or
    // an arrival after the race was decided, gets no offer.
    if (!_isPlaying || racer.isDead() || _boosterOffered || !randomBoosterManager) return;
    if (randomBoosterManager->IsRolling()) return;   // it would ignore the offer and the race would never resume
    _boosterOffered = true;
    const bool itsFree = levelNumber() < kFirstLevelWithPaidBooster;
    _isPlaying = false;
    _pausedForBooster = true;
    _boosterOfferGeneration = _generation;
    _boosterOfferFree = itsFree;
    // The callbacks hold only an IdRef, small enough for std::function to hold without a heap
    // block; the offer's race, its price and the booster taken for an ad wait here (one offer
    // per race, and one rewarded ad at a time).
    randomBoosterManager->GetRandomBooster(
        itsFree,
        [ref = IdRef<LevelManager>(this)](BoosterType type, RandomBoosterManager::Close end) {
            LevelManager* self = ref.Get();
            if (!self) return;
            if (self->_boosterOfferFree) {
                self->GiveBooster(type, self->_boosterOfferGeneration);
                if (end) end();
                return;
            }
            AdManager* ads = AdManager::Instance();
            if (!ads) return;
            self->_boosterForAd = type;
            self->_boosterForAdGeneration = self->_boosterOfferGeneration;
            self->_boosterForAdClose = std::move(end);
            ads->ShowRewardedAd([ref] {
                LevelManager* self = ref.Get();
                if (!self) return;
                self->GiveBooster(self->_boosterForAd, self->_boosterForAdGeneration);
                RandomBoosterManager::Close end = std::move(self->_boosterForAdClose);
                self->_boosterForAdClose = nullptr;
                if (end) end();
            });
        },
        [ref = IdRef<LevelManager>(this)](RandomBoosterManager::Close end) {
            LevelManager* self = ref.Get();
            if (!self || self->_generation != self->_boosterOfferGeneration || !self->_pausedForBooster) return;
            self->_pausedForBooster = false;
            self->_isPlaying = true;
            if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
            if (end) end();
        });
}

void LevelManager::GiveBooster(BoosterType boosterType, std::uint64_t generation) {
    // The race this offer paused, still waiting for it.
    if (_generation != generation || !_pausedForBooster) return;
    _pausedForBooster = false;
    _isPlaying = true;
    if (player) player->SetBooster(boosterType);
}

} // namespace br
