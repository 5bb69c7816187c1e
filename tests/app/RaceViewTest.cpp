#include <gtest/gtest.h>

#include <vector>

#include "app/brickrise/RaceView.h"

namespace br {
namespace {

std::vector<int> Slots(const std::vector<RaceView::Row>& rows) {
    std::vector<int> slots;
    for (const RaceView::Row& r : rows) slots.push_back(r.slot);
    return slots;
}

// The board ends in the finish order: a winner that spent its bricks on the last bridge
// leads racers still carrying theirs on the stage below.
TEST(RaceView, RanksByScoreAndPutsTheWinnerFirst) {
    struct Case {
        const char* name;
        std::vector<int> scores;   // by slot; -1 is dead
        int winner;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"running: by score", {110, 305, 207, 3}, -1, {1, 2, 0, 3}},
        {"running: ties keep slot order", {200, 200, 300, 200}, -1, {2, 0, 1, 3}},
        {"the player won with no bricks left", {400, 312, 395, 250}, 0, {0, 2, 1, 3}},
        {"an opponent won below a richer player", {330, 160, 300, 120}, 2, {2, 0, 1, 3}},
        {"the winner already ranked first", {500, 100, 200, 300}, 0, {0, 3, 2, 1}},
        {"the player died", {-1, 210, 120, 305}, -1, {3, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        std::vector<RaceView::Row> rows;
        for (std::size_t slot = 0; slot < c.scores.size(); ++slot)
            rows.push_back({static_cast<int>(slot), c.scores[slot] / 100, c.scores[slot] % 100, c.scores[slot] < 0,
                            c.scores[slot]});
        RaceView::Rank(rows, c.winner);
        EXPECT_EQ(Slots(rows), c.order) << c.name;
    }
}

}   // namespace
}   // namespace br
