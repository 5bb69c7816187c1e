#include "game/race/Race.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "game/boosters/RandomBoosterManager.h"
#include "game/characters/CharacterController.h"
#include "game/economy/LevelCoinManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/services/AdManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace br {

void Race::Reset() {
    _isPlaying = false;
    _boosterOffered = false;
    RandomBoosterManager* roulette = levelManager ? levelManager->randomBoosterManager : nullptr;
    if (_pausedForBooster && roulette && roulette->randomBoosterPanel)
        roulette->randomBoosterPanel->SetActive(false);   // an offer of the level that goes
    _pausedForBooster = false;
    _race = RaceRecord{};
}

void Race::Play() {
    // A decided race, or one waiting for the booster answer, is not started again.
    if (_race.outcome != RaceOutcome::None || _pausedForBooster) return;
    _isPlaying = true;
    if (_race.playTime < 0.0) _race.playTime = GetScene().Time();
}

void Race::Frame() {
    if (_isPlaying) SetTopCharacters();
}

void Race::Decide(RaceOutcome outcome, int winnerSlot) {
    _race.outcome = outcome;
    _race.winnerSlot = winnerSlot;
    _race.endTime = GetScene().Time();
    const auto& characters = levelManager->characters();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CharacterController* racer = characters[i];
        if (!racer) continue;
        _race.racers[i] = {true,           racer->stageNumber(), racer->numberOfBricks(),        racer->isDead(),
                           racer->score(), racer->knockDowns(),  racer->knockedDownByOpponent(), racer->stepsLaid()};
    }
}

void Race::EndLevel(CharacterController& racer) {
    // Only the first racer on the last stage while the race runs ends it.
    if (!_isPlaying) return;
    _isPlaying = false;
    // The board keeps this order until the next race. Ranked by score alone, a winner that
    // spent its bricks on the last bridge could trail racers still carrying theirs below.
    SetTopCharacters(&racer);
    GameManager* gm = GameManager::Instance();
    if (racer.isPlayer()) {
        Decide(RaceOutcome::Won, racer.colorNumber());
        if (LevelCoinManager* coins = levelManager->levelCoinManager) coins->SetLevelCoin(LevelManager::kLevelCoin);
        if (DelayAction* delay = DelayAction::Instance())
            delay->StartAction(
                [level = Ref<Level>(levelManager->currentLevel())] {
                    if (Level* l = level.Get()) l->ShowCoinGround();
                },
                LevelManager::kCoinGroundDelay);
        if (gm) gm->LevelWon();
    } else {
        Decide(RaceOutcome::Lost, racer.colorNumber());
        if (gm) gm->GameOver();
    }
    StartRoutine(ShowTopPlayersIE(&racer, levelManager->generation()));
}

int Race::RankRacers(std::array<int, kRacerCount>& slots) const {
    const auto& characters = levelManager->characters();
    int n = 0;
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i]) slots[static_cast<std::size_t>(n++)] = static_cast<int>(i);
    // Insertion sort: stable, so equal scores keep slot order (the player before opponent 1,
    // and so on), and unlike std::stable_sort it takes no buffer from the heap every frame.
    for (int i = 1; i < n; ++i) {
        const int slot = slots[static_cast<std::size_t>(i)];
        const int score = characters[static_cast<std::size_t>(slot)]->score();
        int j = i;
        for (; j > 0 && characters[static_cast<std::size_t>(slots[static_cast<std::size_t>(j - 1)])]->score() < score;
             --j)
            slots[static_cast<std::size_t>(j)] = slots[static_cast<std::size_t>(j - 1)];
        slots[static_cast<std::size_t>(j)] = slot;
    }
    return n;
}

Routine Race::ShowTopPlayersIE(CharacterController* first, std::uint64_t generation) {
    co_await NextFrame{};
    Level* level = levelManager->currentLevel();
    if (generation != levelManager->generation() || !level) co_return;
    const std::vector<Vec3> positions = level->GetStepPositions();
    if (positions.size() < 3) {
        Log::Error("LevelManager: layout " + std::to_string(levelManager->layoutInPlay()) +
                   " has fewer than three podium steps");
        co_return;
    }
    std::array<CharacterController*, kRacerCount - 1> others{};
    std::size_t count = 0;
    for (CharacterController* racer : levelManager->characters())
        if (racer && racer != first) others[count++] = racer;
    std::stable_sort(
        others.begin(), others.begin() + static_cast<std::ptrdiff_t>(count),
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

void Race::SetTopCharacters(const CharacterController* finisher) {
    const auto& characters = levelManager->characters();
    const int n = RankRacers(_rankSlots);
    if (finisher) {
        const auto end = _rankSlots.begin() + n;
        const auto at = std::find_if(_rankSlots.begin(), end,
                                     [&](int slot) { return characters[static_cast<std::size_t>(slot)] == finisher; });
        if (at != end) std::rotate(_rankSlots.begin(), at, at + 1);
    }
    for (int r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(r);
        _rankDeads[i] = characters[static_cast<std::size_t>(_rankSlots[i])]->isDead();
    }
    if (LeaderboardManager* board = levelManager->leaderboardManager)
        board->Set(std::span<const int>(_rankSlots.data(), static_cast<std::size_t>(n)),
                   std::span<const bool>(_rankDeads.data(), static_cast<std::size_t>(n)));
}

void Race::DeathCharacter(CharacterController& racer) {
    if (Level* level = levelManager->currentLevel()) {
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
        RandomBoosterManager* roulette = levelManager->randomBoosterManager;
        if (_pausedForBooster && roulette && roulette->randomBoosterPanel)
            roulette->randomBoosterPanel->SetActive(false);
        _pausedForBooster = false;
        Decide(RaceOutcome::Died, -1);
        if (GameManager* gm = GameManager::Instance()) gm->GameOver();
    }
}

void Race::ShowRandomBoosterPanel(CharacterController& racer) {
    const int levelNumber = levelManager->levelNumber();
    if (racer.stageNumber() != 1 || levelNumber < LevelManager::kFirstLevelWithBooster || !racer.isPlayer()) return;
    // Once per race, and only while it runs: a dead player falling onto the second stage, or
    // an arrival after the race was decided, gets no offer.
    RandomBoosterManager* roulette = levelManager->randomBoosterManager;
    if (!_isPlaying || racer.isDead() || _boosterOffered || !roulette) return;
    if (roulette->IsRolling()) return;   // it would ignore the offer and the race would never resume
    _boosterOffered = true;
    const bool itsFree = levelNumber < LevelManager::kFirstLevelWithPaidBooster;
    _isPlaying = false;
    _pausedForBooster = true;
    _boosterOfferGeneration = levelManager->generation();
    _boosterOfferFree = itsFree;
    // The callbacks hold only a Ref, small enough for std::function to hold without a heap
    // block; the offer's race, its price and the booster taken for an ad wait here (one offer
    // per race, and one rewarded ad at a time).
    roulette->GetRandomBooster(
        itsFree,
        [ref = Ref<Race>(this)](BoosterType type, RandomBoosterManager::Close end) {
            Race* self = ref.Get();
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
                Race* self = ref.Get();
                if (!self) return;
                self->GiveBooster(self->_boosterForAd, self->_boosterForAdGeneration);
                RandomBoosterManager::Close end = std::move(self->_boosterForAdClose);
                self->_boosterForAdClose = nullptr;
                if (end) end();
            });
        },
        [ref = Ref<Race>(this)](RandomBoosterManager::Close end) {
            Race* self = ref.Get();
            if (!self || self->levelManager->generation() != self->_boosterOfferGeneration || !self->_pausedForBooster)
                return;
            self->_pausedForBooster = false;
            self->_isPlaying = true;
            if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd();
            if (end) end();
        });
}

void Race::GiveBooster(BoosterType boosterType, std::uint64_t generation) {
    // The race this offer paused, still waiting for it.
    if (levelManager->generation() != generation || !_pausedForBooster) return;
    _pausedForBooster = false;
    _isPlaying = true;
    if (CharacterController* player = levelManager->player) player->SetBooster(boosterType);
}

}   // namespace br
