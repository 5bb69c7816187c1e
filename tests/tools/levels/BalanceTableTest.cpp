/*
 * Checks the balance tools on races built in memory and on report text, so no game process is
 * started. Report parsing comes first, then the sums, medians and targets a table derives from a
 * list of races, then the command's options and the SVG chart. Helpers build a race from few
 * arguments and look a target up by the start of its text. The tests share no state, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/OptionParser.h"
#include "tools/levels/BalanceChart.h"
#include "tools/levels/BalanceRun.h"
#include "tools/levels/BalanceTable.h"

namespace br::test {
namespace {

// The balance command's options read by the tools' shared parser.
bool ParseBalance(const std::vector<std::string>& args, BalanceRun::Options& o, std::string& error) {
    OptionParser parser;
    BalanceRun::Register(parser, o);
    // The views point into the strings of args, which must stay unchanged until Parse has
    // returned.
    const std::vector<std::string_view> views(args.begin(), args.end());
    const OptionParser::Result r = parser.Parse(views);
    error = r.error;
    return r.ok;
}

// One race as the tests need it: its outcome, length, winner and the player's knock-downs.
BalanceRace Race(int layout, const char* outcome, double seconds, int winner = -1, int playerDown = 0) {
    // Both knock-down counters get the same number, so the player's falls count as caused by
    // opponents; a test that wants another cause sets the arrays itself. Every race carries seed
    // 1, so seeds cannot tell two races apart.
    BalanceRace r;
    r.layout = layout;
    r.seed = 1;
    r.outcome = outcome;
    r.seconds = seconds;
    r.winnerSlot = winner;
    r.knockDowns[0] = playerDown;
    r.knockedDownByOpponent[0] = playerDown;
    return r;
}

// Matches only at the start of a target's text. The result points into targets and holds only
// while that vector lives unchanged; null means there is no such target.
const BalanceTable::Target* Find(const std::vector<BalanceTable::Target>& targets, const std::string& start) {
    for (const BalanceTable::Target& t : targets)
        if (t.what.rfind(start, 0) == 0) return &t;
    return nullptr;
}

TEST(BalanceRace, ReadsTheFirstRaceOfAReportAndRefusesWhatIsNotOne) {
    const std::string report = R"({"seed": 7, "races": [{"layout": 12, "levelNumber": 12, "outcome": "lost",
        "winnerSlot": 2, "seconds": 41.5, "racers": [
        {"slot": 0, "player": true, "knockDowns": 2, "knockedDownByOpponent": 2, "stepsLaid": 20},
        {"slot": 1, "player": false, "knockDowns": 3, "knockedDownByOpponent": 1, "stepsLaid": 9},
        {"slot": 2, "player": false, "stepsLaid": 30},
        {"slot": 3, "player": false, "knockDowns": 1, "knockedDownByOpponent": 0, "stepsLaid": 4}],
        "podium": [2, 0, 1]}]})";
    BalanceRace race;
    std::string error;
    ASSERT_TRUE(BalanceRace::FromReport(report, 12, 7, race, error)) << error;
    EXPECT_EQ(race.outcome, "lost");
    EXPECT_EQ(race.winnerSlot, 2);
    EXPECT_DOUBLE_EQ(race.seconds, 41.5);
    // Slot 2 has no knock-down fields in the report, and the expected arrays hold 0 there: an
    // absent counter is read as zero, not refused.
    EXPECT_EQ(race.knockDowns, (std::array<int, 4>{2, 3, 0, 1}));
    EXPECT_EQ(race.knockedDownByOpponent, (std::array<int, 4>{2, 1, 0, 0}));
    EXPECT_EQ(race.stepsLaid, (std::array<int, 4>{20, 9, 30, 4}));

    struct Case {
        const char* name;
        std::string text;
        int layout;
    };
    // Each entry breaks one thing. The last reuses the good report but asks for layout 13, so a
    // report of layout 12 must be refused even though it parses.
    const Case bad[] = {
        {"not JSON", "{\"races\": [", 12},
        {"no race", R"({"seed": 1, "races": []})", 12},
        {"no outcome", R"({"races": [{"layout": 12, "seconds": 3, "racers": [], "winnerSlot": null}]})", 12},
        {"another layout", report, 13},
    };
    for (const Case& k : bad) {
        SCOPED_TRACE(k.name);
        // Emptied so that a message left by the case before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(BalanceRace::FromReport(k.text, k.layout, 7, race, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(BalanceTable, SumsEachLayoutsRacesUp) {
    // The player wins but falls once, and slot 2 falls three times with one fall by an opponent,
    // which leaves 3 - 1 = 2 on the player's account.
    BalanceRace down = Race(3, "won", 30.0, 0, 1);
    down.knockDowns[2] = 3;
    down.knockedDownByOpponent[2] = 1;   // the other two by the player
    down.stepsLaid = {40, 10, 20, 0};
    // Its 0.0 s must stay out of the lengths: 10, 30, 50 and 600 give a median of 40, while
    // counting the zero too would give 30.
    BalanceRace failed = Race(3, "failed", 0.0);
    failed.problem = "exit 1";
    const BalanceTable table({Race(3, "lost", 50.0, 1), down, Race(3, "timeout", 600.0), failed, Race(3, "died", 10.0),
                              Race(4, "lost", 20.0, 3)});
    ASSERT_EQ(table.Rows().size(), 2u);
    const BalanceTable::Row& r = table.Rows()[0];
    EXPECT_EQ(r.layout, 3);
    EXPECT_EQ(r.races, 5);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.won + r.lost + r.died + r.timeout, 4);
    // The failed run has no length; the timeout counts at its length.
    EXPECT_DOUBLE_EQ(r.medianSeconds, 40.0);
    EXPECT_DOUBLE_EQ(r.maxSeconds, 600.0);
    EXPECT_EQ(r.winsBySlot, (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_EQ(r.playerKnockDowns, 1);
    EXPECT_EQ(r.racesPlayerDownByOpponent, 1);
    EXPECT_EQ(r.opponentsDownByPlayer, 2);
    EXPECT_EQ(r.opponentsDownByOpponents, 1);
    EXPECT_DOUBLE_EQ(r.stepsLaidPerRace[0], 10.0);   // 40 over the 4 races that ran
    EXPECT_DOUBLE_EQ(r.OpponentWinShare(), 1.0 / 5.0);
    EXPECT_DOUBLE_EQ(table.OpponentWinShare(4, 4), 1.0);
    EXPECT_DOUBLE_EQ(table.OpponentWinShare(3, 4), 2.0 / 5.0);   // the failed run is no race
}

// The longer inputs are out of order, so Median cannot rely on sorted values. An even count
// averages the middle two: 1, 3, 5, 9 gives (3 + 5) / 2 = 4, and an empty list gives 0.
TEST(BalanceTable, MedianOfOddAndEvenCounts) {
    EXPECT_DOUBLE_EQ(BalanceTable::Median({}), 0.0);
    EXPECT_DOUBLE_EQ(BalanceTable::Median({5.0}), 5.0);
    EXPECT_DOUBLE_EQ(BalanceTable::Median({9.0, 1.0, 5.0}), 5.0);
    EXPECT_DOUBLE_EQ(BalanceTable::Median({9.0, 1.0, 5.0, 3.0}), 4.0);
}

// Ten layouts of ten races each: the share the opponents win, the race lengths and the
// knock-downs decide which targets are met.
TEST(BalanceTable, TargetsAreMetOrMissedByTheRaces) {
    struct Case {
        const char* name;
        int lostOfTen;         // on every layout
        double seconds;        // every race
        int playerDownOfTen;   // races with the player knocked down by an opponent
        bool share, length, longest, knockDowns;
    };
    // Over the 100 races, 3 lost of ten is 30 % and inside the 25-50 % band, while 0 and 6 of ten
    // fall outside it on either side. 250 s misses both the length target and the 240 s limit.
    const Case cases[] = {
        {"a close race", 3, 45.0, 3, true, true, true, true},
        {"the player wins everything", 0, 45.0, 0, false, true, true, false},
        {"slow races", 3, 250.0, 3, true, false, false, true},
        {"the opponents win too often", 6, 45.0, 3, false, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<BalanceRace> races;
        for (int layout = 1; layout <= 10; ++layout)
            for (int i = 0; i < 10; ++i) {
                // Losses take the first races of ten and the player's falls the last, so in these
                // cases they never meet in one race. Lost races go to slots 1, 2, 3 in turn, which
                // spreads the opponents' wins evenly.
                const bool lost = i < k.lostOfTen;
                races.push_back(Race(layout, lost ? "lost" : "won", k.seconds, lost ? 1 + i % 3 : 0,
                                     i >= 10 - k.playerDownOfTen ? 1 : 0));
            }
        const std::vector<BalanceTable::Target> targets = BalanceTable(races).Targets();
        const BalanceTable::Target* share = Find(targets, "opponents win 25-50");
        const BalanceTable::Target* length = Find(targets, "layouts 1-5");
        const BalanceTable::Target* longest = Find(targets, "no race over 240");
        const BalanceTable::Target* down = Find(targets, "player knocked down");
        // Stops here rather than following a null pointer below when a target's wording has
        // changed.
        ASSERT_TRUE(share && length && longest && down);
        EXPECT_EQ(share->ok, k.share) << share->value;
        EXPECT_EQ(length->ok, k.length) << length->value;
        EXPECT_EQ(longest->ok, k.longest) << longest->value;
        EXPECT_EQ(down->ok, k.knockDowns) << down->value;
        // Layouts 1-10 alone: the early and late comparisons need the other layouts.
        EXPECT_EQ(Find(targets, "fewer on layouts 1-10"), nullptr);
        EXPECT_EQ(Find(targets, "more on layouts 41-60"), nullptr);
    }
}

TEST(BalanceTable, SlotWinsFurtherApartThanTwiceFailTheirTarget) {
    std::vector<BalanceRace> races;
    // Slot 1 wins races 0-4, slot 2 races 5-6 and slot 3 races 7-8. The highest count, 5, is more
    // than twice the lowest, 2.
    for (int i = 0; i < 9; ++i) races.push_back(Race(1, "lost", 30.0, 1 + (i < 5 ? 0 : i < 7 ? 1 : 2)));
    const std::vector<BalanceTable::Target> targets = BalanceTable(races).Targets();
    const BalanceTable::Target* slots = Find(targets, "opponent slots");
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(slots->ok) << slots->value;   // 5 / 2 / 2
    EXPECT_EQ(slots->value, "5 / 2 / 2");
}

TEST(BalanceRun, ParsesItsOptionsAndRefusesBadValues) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int first, last, seeds, jobs;
    };
    // Refused rows hold zeros that are not compared. The first row pins the defaults, where 0 jobs
    // stands for one per processor; 1-61 goes one past the last layout.
    const Case cases[] = {
        {{}, true, 1, 60, 10, 0},
        {{"--layouts", "5-9", "--seeds", "3", "--jobs", "4"}, true, 5, 9, 3, 4},
        {{"--layouts", "17"}, true, 17, 17, 10, 0},
        {{"--layouts", "0-3"}, false, 0, 0, 0, 0},
        {{"--layouts", "9-5"}, false, 0, 0, 0, 0},
        {{"--layouts", "1-61"}, false, 0, 0, 0, 0},
        {{"--seeds", "0"}, false, 0, 0, 0, 0},
        {{"--seeds", "ten"}, false, 0, 0, 0, 0},
        {{"--jobs"}, false, 0, 0, 0, 0},
        {{"--frobnicate"}, false, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        std::string joined;
        for (const std::string& a : k.args) joined += a + " ";
        SCOPED_TRACE(joined);
        BalanceRun::Options o;
        std::string error;
        ASSERT_EQ(ParseBalance(k.args, o, error), k.ok) << error;
        if (!k.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o.first, k.first);
        EXPECT_EQ(o.last, k.last);
        EXPECT_EQ(o.seeds, k.seeds);
        EXPECT_EQ(o.jobs, k.jobs);
    }
    BalanceRun::Options o;
    std::string error;
    ASSERT_TRUE(ParseBalance({"--first-seed", "1001", "--svg", "c.svg", "--game", "/x/brickrise"}, o, error));
    EXPECT_EQ(o.firstSeed, 1001u);
    EXPECT_EQ(o.svg, "c.svg");
    EXPECT_EQ(o.game, "/x/brickrise");
}

TEST(BalanceChart, DrawsAPointAndABarPerLayoutAndEscapesTheTitle) {
    std::vector<BalanceRace> races;
    // Each layout has one win and one loss, hence the 50.0 % expected of its bar; the 300 s loss
    // is the longest race and sets the axis.
    for (int layout = 4; layout <= 6; ++layout) {
        races.push_back(Race(layout, "won", 20.0 + layout, 0));
        races.push_back(Race(layout, "lost", 300.0, 2));
    }
    const std::string svg = BalanceChart::Svg(BalanceTable(races), "A & B <test>");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
    EXPECT_NE(svg.find("A &amp; B &lt;test&gt;"), std::string::npos);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<circle"), 3u);
    EXPECT_EQ(count("opponents win 50.0 %</title>"), 3u);
    // A race longer than the 240 s guide line widens the axis to the next minute.
    EXPECT_NE(svg.find(">300 s<"), std::string::npos);
}

}   // namespace
}   // namespace br::test
