/*
 * Collects the outcome of each race from LevelManager during a run and writes them all as one JSON
 * text. Observe, called once a frame, books the frame's CPU time and adds a race when it first
 * sees its decided record; TimeOut and Finish add races that stayed undecided. A decided race is
 * recognised by its pair of play and end times, which keeps it from being added twice. SetLedger
 * has to come after the last race is added and before Write, because it fills in the coins of the
 * races already held.
 */
#include "app/brickrise/RaceReport.h"

#include <algorithm>

#include "platform/core/AtomicFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/bot/AutoplayShopper.h"
#include "game/characters/CharacterController.h"

namespace br {
namespace {

const char* OutcomeName(RaceOutcome outcome) {
    switch (outcome) {
    case RaceOutcome::Won: return "won";
    case RaceOutcome::Lost: return "lost";
    case RaceOutcome::Died: return "died";
    case RaceOutcome::None: break;
    }
    // An undecided record gets here through TimeOut or Finish, so a race cut short by the end of
    // the run is also named "timeout".
    return "timeout";
}

}   // namespace

// now counts only for an undecided race. Play at 12.0 and end at 45.5 give 33.5 seconds; the same
// race undecided at 612.5 gives 600.5. A negative playTime means play has not begun and gives 0.
RaceReport::Race RaceReport::FromRecord(const LevelManager& lm, const RaceRecord& record, double now) {
    Race race;
    race.layout = lm.layoutInPlay();
    race.levelNumber = lm.levelNumberInPlay();
    race.outcome = OutcomeName(record.outcome);
    race.winnerSlot = record.winnerSlot;
    const double end = record.outcome == RaceOutcome::None ? now : record.endTime;
    race.seconds = record.playTime >= 0.0 ? end - record.playTime : 0.0;
    for (std::size_t i = 0; i < lm.characters().size(); ++i) {
        const CharacterController* c = lm.characters()[i];
        // Empty slots are skipped but the others keep their index, so the slots reported can have
        // gaps, such as 0 and 2.
        if (!c) continue;
        Racer r;
        r.slot = static_cast<int>(i);
        r.player = i == 0;
        // A decided race is told from the snapshot in its record, since the live characters can
        // change afterwards. An undecided race, or a racer without a snapshot, is read from the
        // character itself.
        if (record.outcome != RaceOutcome::None && record.racers[i].present) {
            const RacerSnapshot& s = record.racers[i];
            r.stage = s.stage;
            r.bricks = s.bricks;
            r.dead = s.dead;
            r.score = s.score;
            r.knockDowns = s.knockDowns;
            r.knockedDownByOpponent = s.knockedDownByOpponent;
            r.stepsLaid = s.stepsLaid;
        } else {
            r.stage = c->stageNumber();
            r.bricks = c->numberOfBricks();
            r.dead = c->isDead();
            r.score = c->score();
            r.knockDowns = c->knockDowns();
            r.knockedDownByOpponent = c->knockedDownByOpponent();
            r.stepsLaid = c->stepsLaid();
        }
        race.racers.push_back(r);
    }
    return race;
}

// Must run before Observe updates _notedPlay and _notedEnd: the deciding frame is known by those
// still differing from the record.
void RaceReport::NoteFrame(const LevelManager& lm, double cpuMs) {
    if (!_framesNoted) {
        _framesNoted = true;
        _raceFrames.Reserve(std::size_t{1} << 16);   // an hour of race at 60 frames a second
    }
    const RaceRecord& record = lm.race();
    // The frame that decides a race is still the race's; what follows leads to the next one.
    const bool deciding =
        record.outcome != RaceOutcome::None && (record.playTime != _notedPlay || record.endTime != _notedEnd);
    // After a timeout the record may still show the same playTime. Comparing it with _timedOutPlay
    // books such frames as loading, not as part of a race already reported.
    const bool racing =
        record.playTime >= 0.0 && (record.outcome == RaceOutcome::None || deciding) && record.playTime != _timedOutPlay;
    if (racing)
        _raceFrames.Add(cpuMs);
    else
        _loadWorstMs = std::max(_loadWorstMs, cpuMs);
}

// Closes the frame statistics along with the race. The worst loading frame covers the time since
// the previous race was added, and both measures start afresh for the next one.
void RaceReport::Add(Race race) {
    if (_framesNoted) {
        race.frames.present = true;
        race.frames.count = _raceFrames.Count();
        race.frames.meanMs = _raceFrames.MeanMs();
        race.frames.p99Ms = _raceFrames.P99Ms();
        race.frames.worstMs = _raceFrames.WorstMs();
        race.frames.loadWorstMs = _loadWorstMs;
    }
    _raceFrames.Clear();
    _loadWorstMs = 0.0;
    _races.push_back(std::move(race));
}

void RaceReport::Observe(const LevelManager& lm, double frameCpuMs) {
    NoteFrame(lm, frameCpuMs);
    const RaceRecord& record = lm.race();
    if (record.outcome == RaceOutcome::None) return;
    // The same decided record is seen on every frame until it changes, and this test lets it
    // through once.
    if (record.playTime != _notedPlay || record.endTime != _notedEnd) {
        _notedPlay = record.playTime;
        _notedEnd = record.endTime;
        _podiumNoted = false;
        Add(FromRecord(lm, record, record.endTime));
    }
    // The podium may be filled some frames after the decision, so it is added to the race already
    // stored. That race is still the last one, because TimeOut and Finish add nothing while the
    // record is decided.
    if (!_podiumNoted && record.podiumFilled) {
        _podiumNoted = true;
        Race& race = _races.back();
        race.podium.clear();
        // Negative entries are places nobody took: a podium of 2, 0, -1 is stored as 2, 0.
        for (int slot : record.podium)
            if (slot >= 0) race.podium.push_back(slot);
    }
}

// True only after Observe has noted this very record, so Observe has to be called first in a
// frame. A won or lost race also waits for its podium, so that a run ending on this answer has it
// in the report.
bool RaceReport::Decided(const LevelManager& lm) const {
    const RaceRecord& record = lm.race();
    if (record.outcome == RaceOutcome::None || record.playTime != _notedPlay || record.endTime != _notedEnd)
        return false;
    // No podium follows the player's death.
    return record.outcome == RaceOutcome::Died || _podiumNoted;
}

// Adds the race still going when the run stops. A decided race was added by Observe and a
// timed-out one by TimeOut, so both are passed over.
void RaceReport::Finish(const LevelManager& lm, double now) {
    const RaceRecord& record = lm.race();
    if (record.outcome == RaceOutcome::None && record.playTime >= 0.0 && record.playTime != _timedOutPlay)
        Add(FromRecord(lm, record, now));
}

void RaceReport::TimeOut(const LevelManager& lm, double now) {
    const RaceRecord& record = lm.race();
    if (record.outcome != RaceOutcome::None || record.playTime < 0.0 || record.playTime == _timedOutPlay) return;
    // Remembering the play time keeps a second TimeOut or the closing Finish from adding this race
    // again.
    _timedOutPlay = record.playTime;
    Add(FromRecord(lm, record, now));
}

void RaceReport::SetLedger(const AutoplayShopper& shopper) {
    // Starting from an empty ledger keeps a repeated call from doubling the sums.
    _ledger = Ledger{};
    _ledger.present = true;
    _ledger.start = shopper.startCoins();
    _ledger.spent = shopper.spent();
    _ledger.chestsOpened = shopper.chestsOpened();
    const std::vector<int>& paid = shopper.paidPerVisit();
    for (int p : paid) _ledger.paid += p;
    // The bot plays every level it loads: race i is level visit i.
    for (std::size_t i = 0; i < _races.size(); ++i) _races[i].coinsPaid = i < paid.size() ? paid[i] : 0;
    for (const AutoplayShopper::Purchase& p : shopper.purchases())
        _ledger.purchases.push_back({p.visit, p.item, p.price});
    for (const AutoplayShopper::SkinPick& p : shopper.skinPicks())
        _ledger.skinPicks.push_back({p.visit, p.type, p.skinNumber});
}

std::string RaceReport::ToJson() const {
    // ordered_json keeps keys in the order they are inserted, so the order of the statements below
    // is the order in the file.
    nlohmann::ordered_json root;
    root["seed"] = _seed;
    nlohmann::ordered_json races = nlohmann::ordered_json::array();
    for (const Race& race : _races) {
        nlohmann::ordered_json r;
        r["layout"] = race.layout;
        r["levelNumber"] = race.levelNumber;
        r["outcome"] = race.outcome;
        // No winner is written as null, not as a negative slot.
        r["winnerSlot"] = race.winnerSlot >= 0 ? nlohmann::ordered_json(race.winnerSlot) : nlohmann::ordered_json();
        // Rounded to the frame's precision so the text does not depend on float printing.
        r["seconds"] = std::round(race.seconds * 1000.0) / 1000.0;
        nlohmann::ordered_json racers = nlohmann::ordered_json::array();
        // nlohmann::json turns a braced list of pairs that each begin with a string into an
        // object, so every racer becomes one object in the array.
        for (const Racer& x : race.racers)
            racers.push_back({{"slot", x.slot},
                              {"player", x.player},
                              {"stage", x.stage},
                              {"bricks", x.bricks},
                              {"dead", x.dead},
                              {"score", x.score},
                              {"knockDowns", x.knockDowns},
                              {"knockedDownByOpponent", x.knockedDownByOpponent},
                              {"stepsLaid", x.stepsLaid}});
        r["racers"] = std::move(racers);
        r["podium"] = race.podium;
        // coinsPaid is left out entirely without a ledger, so a missing key differs from 0 coins
        // paid.
        if (_ledger.present) r["coinsPaid"] = race.coinsPaid;
        if (race.frames.present) {
            // Microseconds are what a frame's cost is told in; the rest is noise.
            auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
            r["frames"] = {{"count", race.frames.count},
                           {"meanMs", ms(race.frames.meanMs)},
                           {"p99Ms", ms(race.frames.p99Ms)},
                           {"worstMs", ms(race.frames.worstMs)},
                           {"loadWorstMs", ms(race.frames.loadWorstMs)}};
        }
        races.push_back(std::move(r));
    }
    root["races"] = std::move(races);
    if (_ledger.present) {
        nlohmann::ordered_json coins;
        coins["start"] = _ledger.start;
        coins["paid"] = _ledger.paid;
        coins["spent"] = _ledger.spent;
        nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
        // Entry serves both lists: number is a price here and a skin number in the picks below.
        for (const Ledger::Entry& e : _ledger.purchases)
            purchases.push_back({{"levelVisit", e.visit}, {"item", e.what}, {"price", e.number}});
        coins["purchases"] = std::move(purchases);
        nlohmann::ordered_json picks = nlohmann::ordered_json::array();
        for (const Ledger::Entry& e : _ledger.skinPicks)
            picks.push_back({{"levelVisit", e.visit}, {"type", e.what}, {"skinNumber", e.number}});
        root["coins"] = std::move(coins);
        root["chestsOpened"] = _ledger.chestsOpened;
        root["skinPicks"] = std::move(picks);
    }
    return root.dump(2) + "\n";
}

// error is set only when the write fails. The target folder has to exist already.
bool RaceReport::Write(const std::filesystem::path& file, std::string& error) const {
    const FileResult written = AtomicFile::Replace(file, ToJson(), AtomicFile::Folders::MustExist);
    if (!written) error = written.message;
    return written.ok();
}

}   // namespace br
