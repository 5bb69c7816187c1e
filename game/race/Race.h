#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "game/race/RaceRecord.h"
#include "platform/scene/Component.h"

namespace br {

class CharacterController;
class LevelManager;
enum class BoosterType : std::int32_t;

// The rules of the race on the level in play: when it runs, who ends it and how (the first on
// the last stage, or the player's death), the podium, the live leaderboard order, where a dead
// racer's bricks go, and the booster offer that pauses it on the second stage. The level
// manager owns the level and its racers and hands their reports here; this keeps the record.
class Race : public Component {
public:
    static constexpr int kRacerCount = 4;

    LevelManager* levelManager = nullptr;   // set by the level manager it serves

    bool IsPlaying() const { return _isPlaying; }
    // The booster roulette is open and the race waits for the answer.
    bool PausedForBooster() const { return _pausedForBooster; }
    const RaceRecord& Record() const { return _race; }

    // A new level: no race, no offer (an open one's panel closes).
    void Reset();
    // PlayGame: the race runs, unless it was decided or waits for the booster answer.
    void Play();
    // Each frame of the level manager: the leaderboard follows the race while it runs.
    void Frame();

    // What the racers report.
    void EndLevel(CharacterController& racer);
    void DeathCharacter(CharacterController& racer);
    // A racer that changed stage: the player reaching the second stage gets the offer.
    void ShowRandomBoosterPanel(CharacterController& racer);
    // `finisher`, when given, leads whatever its score: the order the race ended in.
    void SetTopCharacters(const CharacterController* finisher = nullptr);

    // For tests standing in for a running race.
    void SetPlaying(bool value) { _isPlaying = value; }

private:
    Routine ShowTopPlayersIE(CharacterController* first, std::uint64_t generation);
    void GiveBooster(BoosterType boosterType, std::uint64_t generation);
    // Racers in slot order ranked by score, best first; ties keep slot order.
    int RankRacers(std::array<int, kRacerCount>& slots) const;
    void Decide(RaceOutcome outcome, int winnerSlot);

    bool _isPlaying = false;
    bool _pausedForBooster = false;
    bool _boosterOffered = false;
    // This race's booster offer, read by the roulette's callbacks.
    std::uint64_t _boosterOfferGeneration = 0;
    bool _boosterOfferFree = false;
    BoosterType _boosterForAd{};
    std::uint64_t _boosterForAdGeneration = 0;
    std::function<void()> _boosterForAdClose;
    RaceRecord _race;

    // Reused every frame by the ranking.
    std::array<int, kRacerCount> _rankSlots{};
    std::array<bool, kRacerCount> _rankDeads{};
};

}   // namespace br
