#include "app/brickrise/GameOptions.h"

#include <charconv>
#include <cmath>

#include "platform/core/NumberText.h"

namespace br {
namespace {

std::string ParseSeconds(std::string_view text, std::optional<double>& out) {
    double v = 0.0;
    if (!ParseDouble(text, v) || !std::isfinite(v) || v < 0.0)
        return "expected a number of seconds (0 or more), got '" + std::string(text) + "'";
    out = v;
    return {};
}

std::string ParseSeed(std::string_view text, std::optional<std::uint64_t>& out) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "expected a whole number from 0 to 18446744073709551615, got '" + std::string(text) + "'";
    out = v;
    return {};
}

std::string ParseLevel(std::string_view text, std::optional<int>& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1)
        return "expected a level layout number (1 or more), got '" + std::string(text) + "'";
    out = v;
    return {};
}

std::string ParseRaces(std::string_view text, std::optional<int>& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1)
        return "expected a number of races (1 or more), got '" + std::string(text) + "'";
    out = v;
    return {};
}

std::string ParseSize(std::string_view text, std::optional<std::pair<int, int>>& out) {
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    if (x != std::string_view::npos) {
        auto a = std::from_chars(text.data(), text.data() + x, w);
        auto b = std::from_chars(text.data() + x + 1, end, h);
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
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1)
        return "expected a number of frames (1 or more), got '" + std::string(text) + "'";
    out = v;
    return {};
}

} // namespace

void GameOptions::Register(OptionParser& p, GameOptions& o) {
    p.AddFlag("headless", "run without a window, graphics or audio device", [&o] { o.headless = true; });
    p.AddValue("seconds", "T", "run T seconds of game time, then exit 0",
               [&o](std::string_view v) { return ParseSeconds(v, o.seconds); });
    p.AddValue("data-dir", "DIR", "keep the save and other files in DIR (default $XDG_DATA_HOME/brickrise)",
               [&o](std::string_view v) -> std::string {
                   if (v.empty()) return "expected a directory";
                   o.dataDir = std::filesystem::path(v);
                   return {};
               });
    p.AddValue("seed", "S", "seed the random generator with S, so a run can be repeated",
               [&o](std::string_view v) { return ParseSeed(v, o.seed); });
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
                   std::optional<double> t;
                   std::string error = ParseSeconds(v, t);
                   if (error.empty() && *t <= 0.0) error = "expected a number of seconds above 0, got '" + std::string(v) + "'";
                   if (error.empty()) o.raceLimit = *t;
                   return error;
               });
    p.AddValue("report", "FILE", "write a JSON report of the races to FILE when the run ends",
               [&o](std::string_view v) -> std::string {
                   if (v.empty()) return "expected a file name";
                   o.report = std::filesystem::path(v);
                   return {};
               });
    p.AddFlag("realtime", "run a headless game at real-time speed (otherwise as fast as it can)",
              [&o] { o.realtime = true; });
    p.AddFlag("live", "print the race leaderboard as the race goes", [&o] { o.live = true; });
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
    p.AddValue("frames", "N", "in the window: draw N frames of 1/60 s game time each, then exit (default with "
               "--screenshot: 60)",
               [&o](std::string_view v) { return ParseFrames(v, o.frames); });
    p.AddFlag("verbose", "log what happens and print a summary at the end", [&o] { o.verbose = true; });
    p.AddFlag("help", "show this text and exit", [&o] { o.help = true; });
}

GameOptions::Parsed GameOptions::Parse(int argc, const char* const* argv, GameOptions& options) {
    OptionParser parser;
    Register(parser, options);
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const char* program = argc > 0 && argv[0] ? argv[0] : "brickrise";
    OptionParser::Result r = parser.Parse(args);
    return {r.ok, r.error, parser.Usage(std::filesystem::path(program).filename().string())};
}

} // namespace br
