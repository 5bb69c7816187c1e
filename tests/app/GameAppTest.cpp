/*
 * Runs the game through RunGame with hand-built options and checks its exit code and captured
 * output. A finished run gives 0, a start that fails (no window, a bad config) gives 1, and
 * options that are refused give 2. Saves go to temporary directories, so the presence or the bytes
 * of data.json show whether a refused start got as far as writing. The environment and the asset
 * directory belong to the whole process, so the tests that change them put them back for the tests
 * that follow.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/brickrise/GameApp.h"
#include "platform/core/Paths.h"
#include "tests/app/CapturedRun.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

using test::Captured;
using test::RunGame;

TEST(GameApp, RunsTheAskedGameTimeAndSummarises) {
    test::TempDir dir;
    GameOptions o;
    o.headless = true;
    o.verbose = true;
    o.seconds = 1.0;
    o.seed = 42;
    o.dataDir = dir.Path();
    Captured c = RunGame(o);
    EXPECT_EQ(c.code, 0) << c.err;
    // One second at 60 frames a second gives the 60 frames. The directory is part of the expected
    // text, so the summary must name the folder this run was given.
    EXPECT_NE(c.out.find("Ran 60 frames (1.00 s of game time) headless, seed 42, data in " + dir.Path().string()),
              std::string::npos)
        << c.out;
    EXPECT_NE(c.out.find("Level 1 (layout 1 of 60), sound on, vibration on."), std::string::npos) << c.out;
    // A headless summary must not speak of a window at all.
    EXPECT_EQ(c.out.find("window"), std::string::npos);
}

// Sets environment variables for its lifetime, as they were afterwards.
class EnvOverride {
public:
    // A null value unsets the variable. The old value is copied into a string first, since setenv
    // and unsetenv may invalidate the pointer that getenv returned.
    EnvOverride(const char* name, const char* value) : _name(name) {
        if (const char* v = std::getenv(name)) _saved = v;
        // Tells a variable that was set to an empty text from one that was not set; _saved is
        // empty in both cases.
        _had = std::getenv(name) != nullptr;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Unsets the variable again if it was absent before, rather than leaving it behind as an empty
    // one.
    ~EnvOverride() {
        if (_had)
            setenv(_name.c_str(), _saved.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string _name, _saved;
    bool _had = false;
};

// Without --headless the game wants its window; where no display can give one it says so and
// points at --headless instead of running something else. Left to choose, SDL falls back to
// a driver that draws off-screen: that is no display either.
TEST(GameApp, WithoutHeadlessAndWithoutADisplayItFailsPointingAtHeadless) {
    struct Case {
        const char* name;
        const char* driver;   // SDL_VIDEODRIVER, null for unset
        const char* says;
    };
    // Both cases must also name the window and --headless, as checked below; `says` adds what is
    // particular to the case.
    const Case cases[] = {
        {"SDL left to choose", nullptr, "no display"},
        {"x11 asked for", "x11", "cannot open the game window"},
    };
    for (const Case& k : cases) {
        // Wayland also looks for its default socket in the runtime folder.
        EnvOverride display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
            runtime("XDG_RUNTIME_DIR", nullptr), driver("SDL_VIDEODRIVER", k.driver);
        test::TempDir dir;
        GameOptions o;
        o.seconds = 0.5;   // a run that wrongly plays off-screen still ends
        o.dataDir = dir.Path();
        Captured c = RunGame(o);
        EXPECT_EQ(c.code, 1) << k.name;
        EXPECT_NE(c.err.find(k.says), std::string::npos) << k.name << ": " << c.err;
        EXPECT_NE(c.err.find("cannot open the game window"), std::string::npos) << k.name << ": " << c.err;
        EXPECT_NE(c.err.find("--headless"), std::string::npos) << k.name << ": " << c.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "data.json")) << k.name << ": the game started";
    }
}

// A report that could not be written, or that would replace the save, is refused before the
// run: nothing is played and nothing written.
TEST(GameApp, AReportThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    // The data folder sits one level down, so that "no" beside it is a folder that surely does not
    // exist.
    test::TempDir dir;
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    // A marker text, compared byte for byte after each run to show that the file was left alone.
    test::WriteBytes(data / "data.json", "the save");
    struct Case {
        const char* name;
        std::filesystem::path report;
        const char* says;
    };
    // The two reasons differ: the first path has no folder to be written in, the second is the
    // save file of the very data directory the run uses.
    const Case cases[] = {
        {"into a missing folder", dir / "no" / "r.json", "does not exist"},
        {"over the save", data / "data.json", "the game keeps"},
    };
    for (const Case& k : cases) {
        GameOptions o;
        o.headless = true;
        o.autoplay = true;
        o.seconds = 30.0;
        o.dataDir = data;
        o.report = k.report;
        Captured c = RunGame(o);
        EXPECT_EQ(c.code, 2) << k.name;
        EXPECT_NE(c.err.find("--report " + k.report.string() + ": "), std::string::npos) << k.name << ": " << c.err;
        EXPECT_NE(c.err.find(k.says), std::string::npos) << k.name << ": " << c.err;
        EXPECT_EQ(c.out, "") << k.name;
        std::ifstream in(data / "data.json");
        // The empty braces make the end iterator, so the string takes the whole file.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the save") << k.name;
        EXPECT_FALSE(std::filesystem::exists(data / "notifications.json")) << k.name << ": the game started";
    }
}

TEST(GameApp, WindowOptionsWithHeadlessAreAUsageError) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*set)(GameOptions&);
    };
    const Case cases[] = {
        {"--screenshot", [](GameOptions& o) { o.screenshot = "shot.png"; }},
        {"--frames", [](GameOptions& o) { o.frames = 10; }},
        {"--size", [](GameOptions& o) { o.size = std::make_pair(300, 400); }},
        {"--fullscreen", [](GameOptions& o) { o.fullscreen = true; }},
        {"--windowed", [](GameOptions& o) { o.windowed = true; }},
        {"--booster", [](GameOptions& o) { o.booster = "shield"; }},
    };
    // Fresh options each time, so one window option alone has to trigger the refusal.
    for (const Case& k : cases) {
        GameOptions o;
        o.headless = true;
        k.set(o);
        Captured c = RunGame(o);
        EXPECT_EQ(c.code, 2) << k.what;
        EXPECT_NE(c.err.find("--headless has no window"), std::string::npos) << k.what << ": " << c.err;
    }
    // Without headless the two options clash with each other, which is a different message but the
    // same code 2.
    GameOptions both;
    both.windowed = true;
    both.fullscreen = true;
    Captured c = RunGame(both);
    EXPECT_EQ(c.code, 2);
    EXPECT_NE(c.err.find("choose one"), std::string::npos) << c.err;
}

TEST(GameApp, ABadCodeWordStopsTheStartNamingTheSetting) {
    test::TempDir assets;
    std::filesystem::create_directories(assets / "config");
    // Eight characters where twelve are needed; the rest of the config is left out.
    test::WriteBytes(assets / "config/game.json", R"({"saveCodeWord": "tooShort"})");
    test::WriteBytes(assets / "sounds.json", "{}");
    test::TempDir data;
    // Must be read before the directory is replaced, or there would be nothing to go back to.
    const std::filesystem::path realAssets = Paths::AssetDirectory();
    Paths::SetAssetDirectory(assets.Path());
    GameOptions o;
    o.headless = true;
    o.seconds = 1.0;
    o.dataDir = data.Path();
    Captured c = RunGame(o);
    // Put back before the checks, so that a failing one cannot leave later tests on these assets.
    Paths::SetAssetDirectory(realAssets);
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("saveCodeWord must be exactly 12 ASCII letters or digits"), std::string::npos) << c.err;
    EXPECT_FALSE(std::filesystem::exists(data / "data.json"));
}

}   // namespace
}   // namespace br
