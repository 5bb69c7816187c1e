#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/brickrise/GameOptions.h"

namespace br {
namespace {

GameOptions::Parsed ParseArgs(std::vector<const char*> args, GameOptions& out) {
    args.insert(args.begin(), "/usr/games/brickrise");
    return GameOptions::Parse(static_cast<int>(args.size()), args.data(), out);
}

TEST(GameOptions, ReadsEveryOptionInBothForms) {
    GameOptions o;
    auto r = ParseArgs({"--headless", "--seconds", "2.5", "--data-dir=/tmp/x y", "--seed", "18446744073709551615",
                        "--verbose"},
                       o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
    EXPECT_DOUBLE_EQ(o.seconds.value_or(-1), 2.5);
    EXPECT_EQ(o.dataDir.value_or(""), "/tmp/x y");
    EXPECT_EQ(o.seed.value_or(0), 18446744073709551615ull);

    GameOptions d;
    ASSERT_TRUE(ParseArgs({}, d).ok);
    EXPECT_FALSE(d.headless);
    EXPECT_FALSE(d.seconds);
    EXPECT_FALSE(d.seed);
    EXPECT_FALSE(d.dataDir);

    GameOptions z;
    ASSERT_TRUE(ParseArgs({"--seconds=0", "--seed=0", "--help"}, z).ok);
    EXPECT_DOUBLE_EQ(*z.seconds, 0.0);
    EXPECT_EQ(*z.seed, 0u);
    EXPECT_TRUE(z.help);
}

TEST(GameOptions, RefusesWhatItCannotUseAndSaysWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "extra"}, "unexpected argument 'extra'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"--seconds"}, "--seconds needs a value (T)"},
        {{"--seconds", "abc"}, "--seconds: expected a number"},
        {{"--seconds", "-1"}, "--seconds: expected a number"},
        {{"--seconds", "inf"}, "--seconds: expected a number"},
        {{"--seconds", "1s"}, "--seconds: expected a number"},
        {{"--seed", "-3"}, "--seed: expected a whole number"},
        {{"--seed", "1.5"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        {{"--seed="}, "--seed: expected a whole number"},
        {{"--data-dir="}, "--data-dir: expected a directory"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        GameOptions o;
        auto r = ParseArgs(c.args, o);
        EXPECT_FALSE(r.ok) << c.args[0];
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

TEST(GameOptions, ReadsTheWindowOptions) {
    GameOptions o;
    auto r = ParseArgs({"--fullscreen", "--size", "720x1280", "--screenshot=shot.png", "--frames", "240", "--booster", "shield"}, o);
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
    const Case bad[] = {
        {{"--size", "720"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "720x"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "x1280"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "720x1280x3"}, "--size: expected WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames: expected a number of frames"},
        {{"--frames", "-5"}, "--frames: expected a number of frames"},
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
    EXPECT_EQ(r.usage.rfind("usage: brickrise [options]", 0), 0u);
    for (const char* name : {"--headless", "--seconds T", "--data-dir DIR", "--seed S", "--verbose", "--help",
                             "--windowed", "--fullscreen", "--size WxH", "--screenshot FILE", "--frames N", "--booster NAME"})
        EXPECT_NE(r.usage.find(name), std::string::npos) << name;
}

} // namespace
} // namespace br
