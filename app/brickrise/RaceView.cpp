/*
 * Turns the race record and the live characters into a ranked table, and the table into text.
 * Frame lets a drawing through about once per game second and asks Lines for the text; Lines takes
 * its rows from Standings, which has Rank order them. The time of the next drawing and the height
 * of the last one carry over from call to call, so other output written between two in-place
 * drawings would put the cursor on the wrong line.
 */
#include "app/brickrise/RaceView.h"

#include <algorithm>
#include <exception>

#include "game/appearance/SkinCatalogueConfig.h"
#include "game/appearance/SkinManager.h"
#include "game/characters/CharacterController.h"
#include "game/flow/LevelManager.h"

namespace br {

RaceView::RaceView(std::FILE* out, bool inPlace) : _out(out), _inPlace(inPlace) {
    try {
        for (const SkinEntry& e : SkinCatalogueConfig::Load().colors) _colourNames.push_back(e.name);
    } catch (const std::exception&) {
        // Without the catalogue the rows name their slots instead.
    }
}

// The skin number is an index into the colours in catalogue order. Without a skin manager it is
// -1, and that or a number past the end gives the slot instead, as in "slot 2".
std::string RaceView::ColourName(int slot) const {
    const SkinManager* skins = SkinManager::Instance();
    const int number = skins ? skins->GetColorSkinNumber(SkinType::Color, slot) : -1;
    if (number >= 0 && static_cast<std::size_t>(number) < _colourNames.size())
        return _colourNames[static_cast<std::size_t>(number)];
    return "slot " + std::to_string(slot);
}

void RaceView::Rank(std::vector<Row>& rows, int winnerSlot) {
    std::stable_sort(rows.begin(), rows.end(), [winnerSlot](const Row& a, const Row& b) {
        // With winnerSlot 3, a score of 5 in slot 3 comes before a score of 12 in slot 0. With -1
        // no slot matches and the score decides.
        if ((a.slot == winnerSlot) != (b.slot == winnerSlot)) return a.slot == winnerSlot;
        if (a.score != b.score) return a.score > b.score;
        return a.slot < b.slot;
    });
}

std::vector<RaceView::Row> RaceView::Standings(const LevelManager& lm) {
    const RaceRecord& race = lm.race();
    const bool decided = race.outcome != RaceOutcome::None;
    std::vector<Row> rows;
    for (std::size_t i = 0; i < lm.characters().size(); ++i) {
        const CharacterController* c = lm.characters()[i];
        if (!c) continue;
        const int slot = static_cast<int>(i);
        // A character without a snapshot keeps its row after the decision, filled from its live
        // values.
        if (decided && race.racers[i].present) {
            const RacerSnapshot& s = race.racers[i];
            rows.push_back({slot, s.stage, s.bricks, s.dead, s.score});
        } else {
            rows.push_back({slot, c->stageNumber(), c->numberOfBricks(), c->isDead(), c->score()});
        }
    }
    Rank(rows, decided ? race.winnerSlot : -1);
    return rows;
}

std::vector<std::string> RaceView::Lines(const LevelManager& lm, double now) const {
    const std::vector<Row> rows = Standings(lm);
    std::vector<std::string> lines;
    char buffer[160];
    // A decided race's clock stops where it was decided.
    const RaceRecord& race = lm.race();
    const double end = race.outcome != RaceOutcome::None ? race.endTime : now;
    // Before play the time is negative and the clock shows 0.0. Play at 12.0 and a decision at
    // 47.5 hold it at 35.5.
    const double since = race.playTime >= 0.0 ? end - race.playTime : 0.0;
    std::snprintf(buffer, sizeof(buffer), "Lvl %d (layout %d)  %6.1f s", lm.levelNumberInPlay(), lm.layoutInPlay(),
                  since);
    lines.emplace_back(buffer);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        std::snprintf(buffer, sizeof(buffer), "%d. %-8s stage %d  bricks %3d%s%s", static_cast<int>(r) + 1,
                      ColourName(row.slot).c_str(), row.stage, row.bricks, row.dead ? "  dead" : "",
                      row.slot == 0 ? "  <- you" : "");
        lines.emplace_back(buffer);
    }
    return lines;
}

void RaceView::Frame(const LevelManager& lm, double now) {
    // The tolerance lets a frame draw that falls short of the second by a rounding error only.
    if (now + 1e-9 < _nextAt || lm.race().playTime < 0.0) return;
    _nextAt = now + 1.0;
    const std::vector<std::string> lines = Lines(lm, now);
    if (_inPlace && _printed > 0) std::fprintf(_out, "\x1b[%dA", _printed);   // back to the top of the last drawing
    for (const std::string& line : lines) std::fprintf(_out, _inPlace ? "\x1b[2K%s\n" : "%s\n", line.c_str());
    if (!_inPlace) std::fputc('\n', _out);
    _printed = static_cast<int>(lines.size());
    std::fflush(_out);
}

}   // namespace br
