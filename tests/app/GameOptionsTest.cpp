/*
 * Feeds argument lists to GameOptions::Parse and checks the fields it fills, the errors it gives
 * and the usage text it returns. ParseArgs puts a program name in front, so the cases list just
 * what a player would type. Accepted and refused values are paired at the edges of the ranges, so
 * a limit moved by one shows up on one side or the other. The conversion of seconds to frames in
 * GameSession is tested here too, because the limits on --seconds and --frames have to fit each
 * other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/brickrise/GameOptions.h"
#include "game/scene/GameSession.h"

namespace br {
namespace {

// Takes the list by value, since it inserts the program's own path as the first argument, as main
// would receive it. The usage test expects that path to appear as plain "brickrise".
GameOptions::Parsed ParseArgs(std::vector<const char*> args, GameOptions& out) {
    args.insert(args.begin(), "/usr/games/brickrise");
    return GameOptions::Parse(static_cast<int>(args.size()), args.data(), out);
}

TEST(GameOptions, ReadsEveryOptionInBothForms) {
    GameOptions o;
    // Mixes "--name value" with "--name=value". The directory holds a space, which must survive,
    // and the seed is the largest 64-bit value, which a detour through a double or a signed type
    // would spoil.
    auto r = ParseArgs(
        {"--headless", "--seconds", "2.5", "--data-dir=/tmp/x y", "--seed", "18446744073709551615", "--verbose"}, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
    // The fallbacks differ from the expected values, so an option that was not stored fails the
    // check instead of reading an empty optional.
    EXPECT_DOUBLE_EQ(o.seconds.value_or(-1), 2.5);
    EXPECT_EQ(o.dataDir.value_or(""), "/tmp/x y");
    EXPECT_EQ(o.seed.value_or(0), 18446744073709551615ull);

    // With no arguments the optional values stay empty, which lets the run tell "not given" from a
    // given value.
    GameOptions d;
    ASSERT_TRUE(ParseArgs({}, d).ok);
    EXPECT_FALSE(d.headless);
    EXPECT_FALSE(d.seconds);
    EXPECT_FALSE(d.seed);
    EXPECT_FALSE(d.dataDir);

    // Zero is a real value here: the optionals must hold 0, not be empty.
    GameOptions z;
    ASSERT_TRUE(ParseArgs({"--seconds=0", "--seed=0", "--help"}, z).ok);
    EXPECT_DOUBLE_EQ(*z.seconds, 0.0);
    EXPECT_EQ(*z.seed, 0u);
    EXPECT_TRUE(z.help);

    GameOptions h;
    ASSERT_TRUE(ParseArgs({"-h"}, h).ok);
    EXPECT_TRUE(h.help);
}

// Each number is read up to the largest the run can use; the edges themselves are taken.
TEST(GameOptions, TakesTheEdgesOfEveryNumericRange) {
    // 100000000 seconds at 60 frames a second are 6000000000 frames, so the longest time and the
    // highest frame count agree. That count does not fit in 32 bits. The level goes up to the
    // largest 32-bit signed integer.
    GameOptions o;
    auto r = ParseArgs({"--seconds", "1e8", "--race-limit", "100000000", "--frames", "6000000000", "--races", "1000000",
                        "--level", "2147483647", "--autoplay"},
                       o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_DOUBLE_EQ(*o.seconds, GameOptions::kMaxSeconds);
    EXPECT_DOUBLE_EQ(o.raceLimit, GameOptions::kMaxSeconds);
    EXPECT_EQ(*o.frames, GameOptions::kMaxFrames);
    EXPECT_EQ(*o.races, GameOptions::kMaxRaces);
    EXPECT_EQ(*o.level, 2147483647);

    // The lower ends. A race limit has to be above 0, so a small fraction stands for its edge,
    // while the counts start at 1.
    GameOptions low;
    r = ParseArgs({"--race-limit", "0.001", "--frames", "1", "--races", "1", "--level", "1"}, low);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_DOUBLE_EQ(low.raceLimit, 0.001);
}

// Game seconds become frames of 1/60 s; a length past 64 bits of frames must not wrap to 0.
TEST(GameOptions, SecondsBecomeWholeFramesWithoutOverflow) {
    struct Case {
        const char* name;
        double seconds;
        std::uint64_t frames;
    };
    // What a length too great to count is held to, instead of wrapping round.
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Part of a frame counts as a whole one: 0.001 s is less than 1/60 s and still gives 1. 1e19 s
    // would be 6e20 frames, above the 64-bit limit of about 1.8e19, so it gives the largest value.
    // Negative times and NaN give 0.
    const Case cases[] = {
        {"nothing", 0.0, 0},
        {"below nothing", -1.0, 0},
        {"not a number", std::nan(""), 0},
        {"one frame", 1.0 / 60.0, 1},
        {"part of a frame", 0.001, 1},
        {"one second", 1.0, 60},
        {"an hour", 3600.0, 216000},
        {"past 64 bits", 1e19, most},
        {"infinity", std::numeric_limits<double>::infinity(), most},
    };
    for (const Case& c : cases) EXPECT_EQ(GameSession::FramesFor(c.seconds), c.frames) << c.name;
    // The longest --seconds counts its frames (the frame is a float, so not to the last one).
    const std::uint64_t longest = GameSession::FramesFor(GameOptions::kMaxSeconds);
    // Allows up to one percent of rounding: more than 5940000000 and at most 6000000000. Dividing
    // first keeps the bound in whole numbers.
    EXPECT_GT(longest, GameOptions::kMaxFrames / 100 * 99);
    EXPECT_LE(longest, GameOptions::kMaxFrames);
}

TEST(GameOptions, RefusesWhatItCannotUseAndSaysWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // `says` need only be a part of the error, so some cases check the full text with the range
    // and the rejected value, others just its start. Several values lie one step past an edge:
    // 1000001 races, level 2147483648, and a seed of 18446744073709551616. A number must also be
    // the entire text, so "1s" and "+3" are refused, and "-help" is not read as "-h".
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "extra"}, "unexpected argument 'extra'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-help"}, "unknown option '-help'"},
        {{"--seconds"}, "--seconds needs a value (T)"},
        {{"--seconds", "abc"}, "--seconds: expected a number"},
        {{"--seconds", "-1"}, "--seconds: expected a number"},
        {{"--seconds", "inf"}, "--seconds: expected a number"},
        {{"--seconds", "1s"}, "--seconds: expected a number"},
        {{"--seconds", "1e19"}, "--seconds: expected a number of seconds from 0 to 100000000, got '1e19'"},
        {{"--seconds=100000000.5"}, "--seconds: expected a number of seconds from 0 to 100000000"},
        {{"--seconds", "nan"}, "--seconds: expected a number"},
        {{"--race-limit", "0"}, "--race-limit: expected a number of seconds above 0 and up to 100000000, got '0'"},
        {{"--race-limit", "1e9"}, "--race-limit: expected a number of seconds above 0"},
        {{"--races", "0"}, "--races: expected a number of races from 1 to 1000000, got '0'"},
        {{"--races", "1000001"}, "--races: expected a number of races from 1 to 1000000"},
        {{"--races", "99999999999999999999"}, "--races: expected a number of races"},
        {{"--level", "0"}, "--level: expected a level layout number (1 to 60), got '0'"},
        {{"--level", "2147483648"}, "--level: expected a level layout number"},
        {{"--level", "+3"}, "--level: expected a level layout number"},
        {{"--seed", "-3"}, "--seed: expected a whole number"},
        {{"--seed", "1.5"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--seed="}, "--seed: expected a whole number"},
        {{"--data-dir="}, "--data-dir: expected a directory"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    // Options are made anew for each case, so nothing a failed parse may have stored reaches the
    // next one.
    for (const Case& c : cases) {
        GameOptions o;
        auto r = ParseArgs(c.args, o);
        EXPECT_FALSE(r.ok) << c.args[0];
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(GameOptions, ReadsTheWindowOptions) {
    GameOptions o;
    // The size is read as width first, then height; unequal numbers would reveal a swap.
    auto r = ParseArgs(
        {"--fullscreen", "--size", "720x1280", "--screenshot=shot.png", "--frames", "240", "--booster", "shield"}, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(o.fullscreen);
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->first, 720);
    EXPECT_EQ(o.size->second, 1280);
    EXPECT_EQ(o.screenshot.value_or(""), "shot.png");
    EXPECT_EQ(o.frames.value_or(0), 240u);
    EXPECT_EQ(o.booster.value_or(""), "shield");

    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // 10x10 has the right form and is still refused, so the size has a lower limit as well as a
    // format. 6000000001 is one frame above the most that is taken.
    const Case bad[] = {
        {{"--size", "720"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "720x"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "x1280"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "720x1280x3"}, "--size: expected WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames: expected a number of frames"},
        {{"--frames", "-5"}, "--frames: expected a number of frames"},
        {{"--frames", "6000000001"}, "--frames: expected a number of frames from 1 to 6000000000, got '6000000001'"},
        {{"--screenshot="}, "--screenshot: expected a file name"},
        {{"--windowed=1"}, "--windowed takes no value"},
        {{"--booster", "coin"}, "--booster: expected magnet, shield or fist"},
    };
    for (const Case& c : bad) {
        GameOptions b;
        auto res = ParseArgs(c.args, b);
        EXPECT_FALSE(res.ok) << c.args[0];
        EXPECT_NE(res.error.find(c.says), std::string::npos) << res.error;
    }
}

TEST(GameOptions, UsageNamesTheProgramAndEveryOption) {
    GameOptions o;
    auto r = ParseArgs({}, o);
    // rfind with position 0 matches at the very start or not at all. The usage text comes back
    // even from a parse that succeeded and did not ask for help.
    EXPECT_EQ(r.usage.rfind("usage: brickrise [options]", 0), 0u);
    for (const char* name :
         {"--headless", "--seconds T", "--data-dir DIR", "--seed S", "--verbose", "-h, --help", "--windowed",
          "--fullscreen", "--size WxH", "--screenshot FILE", "--frames N", "--booster NAME"})
        EXPECT_NE(r.usage.find(name), std::string::npos) << name;
}

}   // namespace
}   // namespace br
