/*
 * Reads race reports into records and sums the records up into per-layout rows, a list of tuning
 * targets and a printable text. FromReport fills one record from JSON; the constructor takes the
 * whole set and builds the rows once, in rising layout order, and the const methods then work from
 * both. Targets and Text read the layout range from the first and last row, so they depend on that
 * order. Failed races stay in the set and are counted, but are left out of the medians, sums and
 * shares worked out here.
 */
#include "tools/levels/BalanceTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

namespace br {
namespace {

// The attribute makes the compiler check the arguments against the format. GCC takes it in this
// place on a declaration but not on a definition, hence the two.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // vsnprintf cuts the result at 511 characters plus the terminator, so longer text has to be
    // put together from several calls.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A whole of 0 gives 0 instead of a division by zero. Starting with 100.0 keeps the division in
// floating point: 1 of 8 gives 12.5.
double Percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// These three are passed to Count as plain function pointers. Count drops failed races before it
// asks them, so Any means any race that ran.
bool Lost(const BalanceRace& r) { return r.outcome == "lost"; }
bool Any(const BalanceRace&) { return true; }
// Index 0 is the player; the race counts once however often that happened.
bool PlayerDownByOpponent(const BalanceRace& r) { return r.knockedDownByOpponent[0] > 0; }

}   // namespace

// Layout and seed come from the caller, not from the report. The record is reset and filled before
// the last checks, so after a false return it may be partly filled.
bool BalanceRace::FromReport(const std::string& text, int layout, std::uint64_t seed, BalanceRace& race,
                             std::string& error) {
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // line tests.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the report is not JSON";
        return false;
    }
    // operator[] on a const JSON object must not be used with a missing key, so contains is asked
    // first.
    const nlohmann::json* races = root.contains("races") ? &root["races"] : nullptr;
    if (!races || !races->is_array() || races->empty() || !(*races)[0].is_object()) {
        error = "the report lists no race";
        return false;
    }
    const nlohmann::json& r = (*races)[0];
    // at() throws on a missing key and get() on a wrong type, so outcome, winnerSlot, seconds,
    // racers and each racer's slot are required. The value() calls below fall back to 0 when their
    // key is missing.
    try {
        race = BalanceRace{};
        race.layout = layout;
        race.seed = seed;
        race.outcome = r.at("outcome").get<std::string>();
        // A null winner becomes -1, which the range tests in the sums reject, so such a race adds
        // a win to no slot.
        race.winnerSlot = r.at("winnerSlot").is_null() ? -1 : r.at("winnerSlot").get<int>();
        race.seconds = r.at("seconds").get<double>();
        for (const nlohmann::json& x : r.at("racers")) {
            const int slot = x.at("slot").get<int>();
            // The arrays have four entries, so other slots are skipped. A slot the report does not
            // list keeps the zeros from the reset.
            if (slot < 0 || slot > 3) continue;
            const auto i = static_cast<std::size_t>(slot);
            race.knockDowns[i] = x.value("knockDowns", 0);
            race.knockedDownByOpponent[i] = x.value("knockedDownByOpponent", 0);
            race.stepsLaid[i] = x.value("stepsLaid", 0);
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the report's race is not as expected: ") + e.what();
        return false;
    }
    // A report without a whole-number layout is taken at the caller's word; one that names a
    // different layout is refused.
    if (r.contains("layout") && r["layout"].is_number_integer() && r["layout"].get<int>() != layout) {
        error = "the report's race is on layout " + std::to_string(r["layout"].get<int>()) + ", not " +
            std::to_string(layout);
        return false;
    }
    return true;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 10, 20, 40, 50
// gives 30. An empty list gives 0.
double BalanceTable::Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

BalanceTable::BalanceTable(std::vector<BalanceRace> races) : _races(std::move(races)) {
    // The lists point into _races, so they are filled after the member has its final contents. The
    // map's key order is what puts the rows in rising layout order.
    std::map<int, std::vector<const BalanceRace*>> byLayout;
    for (const BalanceRace& r : _races) byLayout[r.layout].push_back(&r);
    for (const auto& [layout, list] : byLayout) {
        Row row;
        row.layout = layout;
        std::vector<double> lengths;
        for (const BalanceRace* r : list) {
            ++row.races;
            // A failed race counts in races and failed and adds nothing else to the row.
            if (r->outcome == "failed") {
                ++row.failed;
                continue;
            }
            // A timed-out race counts at its length: it is the longest kind there is.
            lengths.push_back(r->seconds);
            row.maxSeconds = std::max(row.maxSeconds, r->seconds);
            // The last branch takes any outcome not named above it.
            if (r->outcome == "won")
                ++row.won;
            else if (r->outcome == "lost")
                ++row.lost;
            else if (r->outcome == "died")
                ++row.died;
            else
                ++row.timeout;
            // The range test keeps -1, no winner, away from the array.
            if (r->winnerSlot >= 0 && r->winnerSlot < 4) ++row.winsBySlot[static_cast<std::size_t>(r->winnerSlot)];
            row.playerKnockDowns += r->knockDowns[0];
            // Counts races, not falls: a race with three falls adds 3 to the sum above but 1 here.
            if (r->knockedDownByOpponent[0] > 0) ++row.racesPlayerDownByOpponent;
            // Slots 1 to 3 are the opponents. Falls not caused by an opponent are put down to the
            // player: 5 falls with 2 by opponents leave 3.
            for (std::size_t s = 1; s < 4; ++s) {
                row.opponentsDownByOpponents += r->knockedDownByOpponent[s];
                row.opponentsDownByPlayer += r->knockDowns[s] - r->knockedDownByOpponent[s];
            }
            for (std::size_t s = 0; s < 4; ++s) row.stepsLaidPerRace[s] += r->stepsLaid[s];
        }
        // Turns the step sums into averages over the races that ran. With none, the sums are still
        // 0 and stay so.
        const int decided = row.races - row.failed;
        if (decided > 0)
            for (double& steps : row.stepsLaidPerRace) steps /= decided;
        row.medianSeconds = Median(lengths);
        _rows.push_back(row);
    }
}

// Both ends of the range are included, and failed races are dropped before pick is called.
int BalanceTable::Count(int first, int last, bool (*pick)(const BalanceRace&)) const {
    int n = 0;
    for (const BalanceRace& r : _races)
        if (r.layout >= first && r.layout <= last && r.outcome != "failed" && pick(r)) ++n;
    return n;
}

// A fraction from 0 to 1 of the races that ran, not a percentage; callers multiply by 100 to print
// it.
double BalanceTable::OpponentWinShare(int first, int last) const {
    const int all = Count(first, last, Any);
    return all > 0 ? static_cast<double>(Count(first, last, Lost)) / all : 0.0;
}

// A target is added only if the run has races that can show it, so the list's length varies.
// Without rows it returns early, because front() and back() need at least one.
std::vector<BalanceTable::Target> BalanceTable::Targets() const {
    std::vector<Target> targets;
    if (_rows.empty()) return targets;
    const int first = _rows.front().layout, last = _rows.back().layout;
    auto has = [&](int a, int b) { return Count(a, b, Any) > 0; };

    const double all = OpponentWinShare(first, last);
    // Both bounds count as met, so exactly 25 % or 50 % is ok.
    targets.push_back({Format("opponents win 25-50 %% of races (layouts %d-%d)", first, last),
                       Format("%.1f %%", 100.0 * all), all >= 0.25 && all <= 0.50});
    // Fewer early and more late only mean something beside the other layouts.
    if (has(1, 10) && has(11, 60)) {
        // The overall share includes these early races too. The comparison is strict, so equal
        // shares miss.
        const double early = OpponentWinShare(1, 10);
        targets.push_back(
            {"fewer on layouts 1-10", Format("%.1f %% against %.1f %%", 100.0 * early, 100.0 * all), early < all});
    }
    if (has(41, 60) && has(1, 40)) {
        const double late = OpponentWinShare(41, 60);
        targets.push_back(
            {"more on layouts 41-60", Format("%.1f %% against %.1f %%", 100.0 * late, 100.0 * all), late > all});
    }
    std::array<int, 4> slots{};
    for (const Row& row : _rows)
        for (std::size_t s = 0; s < 4; ++s) slots[s] += row.winsBySlot[s];
    // Slot 0, the player, is left out. Wins of 9 / 6 / 5 pass because 9 <= 10, while 9 / 6 / 4
    // miss because 9 > 8. Without any opponent win the target is skipped, since 0 <= 0 would pass.
    const int most = std::max({slots[1], slots[2], slots[3]});
    const int fewest = std::min({slots[1], slots[2], slots[3]});
    if (most > 0)
        targets.push_back({"opponent slots' wins within a factor of 2",
                           Format("%d / %d / %d", slots[1], slots[2], slots[3]), most <= 2 * fewest});
    if (has(10, 60)) {
        // Multiplying by 5 keeps the test in whole numbers: 4 of 20 passes with 20 >= 20, 3 of 20
        // misses with 15.
        const int races = Count(10, 60, Any), down = Count(10, 60, PlayerDownByOpponent);
        targets.push_back({"player knocked down by an opponent in >= 1/5 of races (layouts 10-60)",
                           Format("%.1f %% (%d of %d)", Percent(down, races), down, races), 5 * down >= races});
    }
    {
        std::string value;
        bool ok = true;
        // Rising order lets the loop stop at the first layout above 5. One median outside the
        // range fails the whole target, as does a layout whose races all failed, with its median
        // of 0.
        for (const Row& row : _rows) {
            if (row.layout > 5) break;
            value += Format("%s%d: %.1f s", value.empty() ? "" : ", ", row.layout, row.medianSeconds);
            ok = ok && row.medianSeconds >= 30.0 && row.medianSeconds <= 60.0;
        }
        if (!value.empty()) targets.push_back({"layouts 1-5: median race 30-60 s", value, ok});
    }
    // On a tie the lowest layout is kept, because only a larger median replaces it.
    const Row* slowest = &_rows.front();
    for (const Row& row : _rows)
        if (row.medianSeconds > slowest->medianSeconds) slowest = &row;
    targets.push_back({"no layout's median race over 150 s",
                       Format("largest %.1f s (layout %d)", slowest->medianSeconds, slowest->layout),
                       slowest->medianSeconds <= 150.0});
    const BalanceRace* longest = nullptr;
    int timeouts = 0, failed = 0;
    for (const BalanceRace& r : _races) {
        if (r.outcome == "failed") {
            ++failed;
            continue;
        }
        if (r.outcome == "timeout") ++timeouts;
        if (!longest || r.seconds > longest->seconds) longest = &r;
    }
    // Stays null when every race failed, and then there is no length to judge. The cast makes the
    // seed's type fit %llu on any platform.
    if (longest)
        targets.push_back({"no race over 240 s",
                           Format("longest %.1f s (layout %d, seed %llu)", longest->seconds, longest->layout,
                                  static_cast<unsigned long long>(longest->seed)),
                           longest->seconds <= 240.0});
    targets.push_back({"no race undecided at the race limit", Format("%d timeouts", timeouts), timeouts == 0});
    targets.push_back({"every race ran", Format("%d failed", failed), failed == 0});
    return targets;
}

std::string BalanceTable::Text() const {
    std::string out;
    out += "layout races median    max  won% lost% died% t/o  wins by slot 0/1/2/3  player down (races)  "
           "opponents down by player/opponents  steps laid 0/1/2/3\n";
    for (const Row& r : _rows) {
        // Percentages are of the races that ran, while the races column includes the failed ones.
        const int n = r.races - r.failed;
        // The widths here line up with the heading above; change them together. The inner Format's
        // string lives until the whole statement ends, so its c_str() is still valid when the
        // outer call reads it.
        out += Format("%6d %5d %6.1f %6.1f %5.0f %5.0f %5.0f %3d  %4d %4d %4d %4d   %10d (%3.0f %%)   %17d / %-16d  "
                      "%5.1f %5.1f %5.1f %5.1f%s\n",
                      r.layout, r.races, r.medianSeconds, r.maxSeconds, Percent(r.won, n), Percent(r.lost, n),
                      Percent(r.died, n), r.timeout, r.winsBySlot[0], r.winsBySlot[1], r.winsBySlot[2], r.winsBySlot[3],
                      r.playerKnockDowns, Percent(r.racesPlayerDownByOpponent, n), r.opponentsDownByPlayer,
                      r.opponentsDownByOpponents, r.stepsLaidPerRace[0], r.stepsLaidPerRace[1], r.stepsLaidPerRace[2],
                      r.stepsLaidPerRace[3], r.failed > 0 ? Format("  (%d failed)", r.failed).c_str() : "");
    }
    if (_rows.empty()) return out + "no races\n";

    const int first = _rows.front().layout, last = _rows.back().layout;
    int races = 0, won = 0, lost = 0, died = 0, timeout = 0, failed = 0, playerDown = 0, downByPlayer = 0,
        downByOpponents = 0;
    std::array<int, 4> slots{};
    std::vector<double> lengths;
    // The totals come from the races, because an overall median cannot be worked out from the
    // rows' medians.
    for (const BalanceRace& r : _races) {
        ++races;
        if (r.outcome == "failed") {
            ++failed;
            continue;
        }
        lengths.push_back(r.seconds);
        // A comparison adds 1 when true and 0 when false.
        won += r.outcome == "won";
        lost += r.outcome == "lost";
        died += r.outcome == "died";
        timeout += r.outcome == "timeout";
        if (r.winnerSlot >= 0 && r.winnerSlot < 4) ++slots[static_cast<std::size_t>(r.winnerSlot)];
        playerDown += r.knockDowns[0];
        for (std::size_t s = 1; s < 4; ++s) {
            downByOpponents += r.knockedDownByOpponent[s];
            downByPlayer += r.knockDowns[s] - r.knockedDownByOpponent[s];
        }
    }
    const int n = races - failed;
    out += Format("\n%d races on layouts %d-%d: won %.1f %%, lost %.1f %%, died %.1f %%, %d timeouts, %d failed; "
                  "median race %.1f s\n",
                  races, first, last, Percent(won, n), Percent(lost, n), Percent(died, n), timeout, failed,
                  Median(lengths));
    out += Format("opponents win %.1f %%", 100.0 * OpponentWinShare(first, last));
    // The first and last band match the early and late targets. Bands without a race that ran are
    // not printed.
    const int bands[][2] = {{1, 10}, {11, 40}, {41, 60}};
    for (const auto& band : bands)
        if (Count(band[0], band[1], Any) > 0)
            out += Format(", layouts %d-%d: %.1f %%", band[0], band[1], 100.0 * OpponentWinShare(band[0], band[1]));
    out += Format("; wins by slot 0/1/2/3: %d / %d / %d / %d\n", slots[0], slots[1], slots[2], slots[3]);
    out += Format("knock-downs: the player %d (%.2f a race), opponents by the player %d, opponents by opponents %d\n",
                  playerDown, n > 0 ? static_cast<double>(playerDown) / n : 0.0, downByPlayer, downByOpponents);
    out += "\ntargets:\n";
    for (const Target& t : Targets())
        out += Format("  %-4s  %-72s %s\n", t.ok ? "ok" : "MISS", t.what.c_str(), t.value.c_str());
    return out;
}

}   // namespace br
