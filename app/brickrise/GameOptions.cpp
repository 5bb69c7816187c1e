/*
 * Turns argv into a filled GameOptions. Parse builds an option table through Register, whose
 * callbacks write straight into the caller's struct while the arguments are read. The helpers for
 * single values share one convention: they return an empty string and set the field on success, or
 * return an error text and leave the field alone. Only single values are judged here; combinations
 * of options, such as --races without --autoplay, are refused later by GameApp::Run.
 */
#include "app/brickrise/GameOptions.h"

#include <charconv>
#include <limits>

#include "game/flow/LevelManager.h"
#include "platform/core/OptionValues.h"

namespace br {
namespace {

// The value is read into a local first, so text that is refused leaves the optional as it was. Of
// the callers here only --race-limit passes aboveZero as true.
std::string ParseSeconds(std::string_view text, std::optional<double>& out, bool aboveZero = false) {
    double v = 0.0;
    std::string error = OptionValues::Number(text, 0.0, GameOptions::kMaxSeconds, "a number of seconds", v, aboveZero);
    if (error.empty()) out = v;
    return error;
}

// The range covers all of uint64_t, zero included: the optional, not a special value, tells
// whether a seed was given.
std::string ParseSeed(std::string_view text, std::optional<std::uint64_t>& out) {
    std::uint64_t v = 0;
    std::string error =
        OptionValues::Whole(text, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), "a whole number", v);
    if (error.empty()) out = v;
    return error;
}

std::string ParseLevel(std::string_view text, std::optional<int>& out) {
    // Any whole number is read: one past the layouts gets the message that names them (below
    // the options, before the run starts) instead of a range.
    int v = 0;
    // Only whether Whole accepted the text matters here. Its own message is dropped, which is why
    // the description passed is empty, and the error is built from kNumberOfLevels instead.
    if (!OptionValues::Whole(text, 1, std::numeric_limits<int>::max(), "", v).empty())
        return "expected a level layout number (1 to " + std::to_string(LevelManager::kNumberOfLevels) + "), got " +
            OptionValues::Quote(text);
    out = v;
    return {};
}

// The lower bound of 1 matters to RunHeadless, which casts the count to size_t and compares it
// with the number of races reported.
std::string ParseRaces(std::string_view text, std::optional<int>& out) {
    int v = 0;
    std::string error = OptionValues::Whole(text, 1, GameOptions::kMaxRaces, "a number of races", v);
    if (error.empty()) out = v;
    return error;
}

// Splits at the first 'x' and needs both halves to be numbers from end to end. "540x960" gives 540
// and 960, while "540x" has no second number and "540X960" has no lower-case 'x' to split at.
std::string ParseSize(std::string_view text, std::optional<std::pair<int, int>>& out) {
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    if (x != std::string_view::npos) {
        auto a = std::from_chars(text.data(), text.data() + x, w);
        auto b = std::from_chars(text.data() + x + 1, end, h);
        // from_chars stops quietly at the first character it cannot use, so the end pointers are
        // compared too. Without that, "540x960px" would be taken as 540x960. The lower limit also
        // turns away negative numbers.
        if (a.ec == std::errc() && a.ptr == text.data() + x && b.ec == std::errc() && b.ptr == end && w >= 64 &&
            h >= 64 && w <= 16384 && h <= 16384) {
            out = std::make_pair(w, h);
            return {};
        }
    }
    return "expected WIDTHxHEIGHT in pixels (64 to 16384 each), got '" + std::string(text) + "'";
}

std::string ParseFrames(std::string_view text, std::optional<std::uint64_t>& out) {
    std::uint64_t v = 0;
    std::string error = OptionValues::Whole(text, std::uint64_t{1}, GameOptions::kMaxFrames, "a number of frames", v);
    if (error.empty()) out = v;
    return error;
}

}   // namespace

// The lambdas capture the caller's object through the reference parameter, so they stay usable
// after Register returns, but only as long as that object lives.
void GameOptions::Register(OptionParser& p, GameOptions& o) {
    p.AddFlag("headless", "run without a window, graphics or audio device", [&o] { o.headless = true; });
    p.AddValue("seconds", "T", "run T seconds of game time, then exit 0",
               [&o](std::string_view v) { return ParseSeconds(v, o.seconds); });
    p.AddValue("data-dir", "DIR", "keep the save and other files in DIR (default $XDG_DATA_HOME/brickrise)",
               [&o](std::string_view v) -> std::string {
                   // An empty value would still set the optional, and GameApp would then use the
                   // empty path in place of the default directory.
                   if (v.empty()) return "expected a directory";
                   o.dataDir = std::filesystem::path(v);
                   return {};
               });
    p.AddValue("seed", "S", "seed the random generator with S, so a run can be repeated",
               [&o](std::string_view v) { return ParseSeed(v, o.seed); });
    // The 60 in this help text is a literal, while ParseLevel's message takes kNumberOfLevels, so
    // a change in the number of layouts has to be made here by hand.
    p.AddValue("level", "N", "play level layout N (1 to 60) instead of the saved one; the saved progress still counts",
               [&o](std::string_view v) { return ParseLevel(v, o.level); });
    p.AddFlag("autoplay", "a bot plays the race with the player's joystick; the run ends when the race is decided",
              [&o] { o.autoplay = true; });
    p.AddValue("races", "K",
               "with --autoplay: play K races in a row as a player would (taking the reward after a win, "
               "reloading after a loss, opening chests, shopping now and then), then exit",
               [&o](std::string_view v) { return ParseRaces(v, o.races); });
    p.AddValue("race-limit", "T",
               "with --autoplay: a race still undecided T game seconds after the play button (default 600) is "
               "reported as a timeout; with --races the level is then loaded again and the run goes on. A "
               "decided race whose level has not moved on T seconds later is left the same way",
               [&o](std::string_view v) -> std::string {
                   // raceLimit is a plain double that already holds its default, so the text goes
                   // through a local optional and a refused value leaves the 600 seconds in place.
                   std::optional<double> t;
                   std::string error = ParseSeconds(v, t, true);
                   if (error.empty()) o.raceLimit = *t;
                   return error;
               });
    p.AddValue("report", "FILE", "write a JSON report of the races to FILE when the run ends",
               [&o](std::string_view v) -> std::string {
                   if (v.empty()) return "expected a file name";
                   // Only emptiness is checked here. GameApp::Run puts the path to
                   // ReportTarget::Problem before any race is played.
                   o.report = std::filesystem::path(v);
                   return {};
               });
    p.AddFlag("realtime", "run a headless game at real-time speed (otherwise as fast as it can)",
              [&o] { o.realtime = true; });
    p.AddFlag("live", "print the race leaderboard as the race goes", [&o] { o.live = true; });
    // A window is the default anyway; the flag is stored so that GameApp::Run can refuse it
    // together with --headless or --fullscreen.
    p.AddFlag("windowed", "play in a window (the default)", [&o] { o.windowed = true; });
    p.AddFlag("fullscreen", "play on the whole screen (the game keeps its portrait shape, with bars)",
              [&o] { o.fullscreen = true; });
    p.AddValue("size", "WxH", "the window's size in pixels (default 540x960)",
               [&o](std::string_view v) { return ParseSize(v, o.size); });
    p.AddValue("screenshot", "FILE", "write a PNG of the window after the last frame (see --frames)",
               [&o](std::string_view v) -> std::string {
                   if (v.empty()) return "expected a file name";
                   o.screenshot = std::filesystem::path(v);
                   return {};
               });
    p.AddValue("frames", "N",
               "in the window: draw N frames of 1/60 s game time each, then exit (default with "
               "--screenshot: 60)",
               [&o](std::string_view v) { return ParseFrames(v, o.frames); });
    p.AddValue("booster", "NAME",
               "in the window: the player's racer gets this booster (magnet, shield or fist) "
               "whenever a race starts, to look at it",
               [&o](std::string_view v) -> std::string {
                   // The comparison is exact, so "Magnet" is refused.
                   if (v != "magnet" && v != "shield" && v != "fist")
                       return "expected magnet, shield or fist, got '" + std::string(v) + "'";
                   o.booster = std::string(v);
                   return {};
               });
    p.AddFlag("verbose", "log what happens and print a summary at the end", [&o] { o.verbose = true; });
    p.AddFlag(
        "help", "show this text and exit", [&o] { o.help = true; }, 'h');
}

GameOptions::Parsed GameOptions::Parse(int argc, const char* const* argv, GameOptions& options) {
    OptionParser parser;
    Register(parser, options);
    std::vector<std::string_view> args;
    // The views point into argv and copy nothing, so argv must stay alive while the parser reads
    // them.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // argc may be 0 or argv[0] null, and then the fixed name stands in. Further down, filename()
    // drops the folders, so "/usr/bin/brickrise" shows as "brickrise".
    const char* program = argc > 0 && argv[0] ? argv[0] : "brickrise";
    OptionParser::Result r = parser.Parse(args);
    // The usage text is filled in on success as well as on failure, so a caller can show it for
    // --help or beside an error.
    return {r.ok, r.error, parser.Usage(std::filesystem::path(program).filename().string())};
}

}   // namespace br
