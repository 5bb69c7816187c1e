/*
 * Turns the state of a race into leaderboard text. Lines ranks the racers and formats the rows
 * without changing the view, so it can be called at any time; Frame decides when a drawing is due,
 * prints what Lines returns and remembers how many lines that was. Colour names are read once at
 * construction and then looked up by number through the skin manager.
 */
#include "app/brickrise/RaceView.h"

#include <algorithm>
#include <array>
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

std::string RaceView::ColourName(int slot) const {
    const SkinManager* skins = SkinManager::Instance();
    const int number = skins ? skins->GetColorSkinNumber(SkinType::Color, slot) : -1;
    // No skin manager, a negative number or one past the loaded names all fall through to the slot
    // label, such as "slot 2".
    if (number >= 0 && static_cast<std::size_t>(number) < _colourNames.size())
        return _colourNames[static_cast<std::size_t>(number)];
    return "slot " + std::to_string(slot);
}

std::vector<std::string> RaceView::Lines(const LevelManager& lm, double now) const {
    std::array<int, LevelManager::kRacerCount> order{};
    int n = 0;
    for (std::size_t i = 0; i < lm.characters().size(); ++i)
        if (lm.characters()[i]) order[static_cast<std::size_t>(n++)] = static_cast<int>(i);
    // The race's own order: score, ties by slot.
    std::stable_sort(order.begin(), order.begin() + n, [&lm](int a, int b) {
        return lm.characters()[static_cast<std::size_t>(a)]->score() > lm.characters()[static_cast<std::size_t>(b)]->score();
    });

    std::vector<std::string> lines;
    char buffer[160];
    // With playTime 12.0 and now 15.5 the header shows 3.5 s; a negative playTime shows 0.0.
    const double since = lm.race().playTime >= 0.0 ? now - lm.race().playTime : 0.0;
    std::snprintf(buffer, sizeof(buffer), "Lvl %d (layout %d)  %6.1f s", lm.levelNumberInPlay(), lm.layoutInPlay(), since);
    lines.emplace_back(buffer);
    for (int r = 0; r < n; ++r) {
        const int slot = order[static_cast<std::size_t>(r)];
        const CharacterController& c = *lm.characters()[static_cast<std::size_t>(slot)];
        std::snprintf(buffer, sizeof(buffer), "%d. %-8s stage %d  bricks %3d%s%s", r + 1, ColourName(slot).c_str(),
                      c.stageNumber(), c.numberOfBricks(), c.isDead() ? "  dead" : "", slot == 0 ? "  <- you" : "");
        lines.emplace_back(buffer);
    }
    return lines;
}

void RaceView::Frame(const LevelManager& lm, double now) {
    // The small tolerance lets a clock that summed to just under the due time, say 0.9999999999
    // for 1.0, still draw in this frame rather than the next.
    if (now + 1e-9 < _nextAt || lm.race().playTime < 0.0) return;
    _nextAt = now + 1.0;
    const std::vector<std::string> lines = Lines(lm, now);
    if (_inPlace && _printed > 0) std::fprintf(_out, "\x1b[%dA", _printed);   // back to the top of the last drawing
    // In place, each line is erased before it is written, so a shorter row leaves no tail of the
    // longer one.
    for (const std::string& line : lines) std::fprintf(_out, _inPlace ? "\x1b[2K%s\n" : "%s\n", line.c_str());
    if (!_inPlace) std::fputc('\n', _out);
    _printed = static_cast<int>(lines.size());
    std::fflush(_out);
}

} // namespace br
