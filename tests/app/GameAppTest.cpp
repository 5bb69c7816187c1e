#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/brickrise/GameApp.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

// Output of one run, caught in memory.
struct Captured {
    int code = -1;
    std::string out;
    std::string err;
};

Captured RunGame(GameOptions options) {
    Captured c;
    char* outBuf = nullptr;
    char* errBuf = nullptr;
    std::size_t outLen = 0, errLen = 0;
    std::FILE* out = open_memstream(&outBuf, &outLen);
    std::FILE* err = open_memstream(&errBuf, &errLen);
    c.code = GameApp(std::move(options), out, err).Run();
    std::fclose(out);
    std::fclose(err);
    c.out.assign(outBuf, outLen);
    c.err.assign(errBuf, errLen);
    std::free(outBuf);
    std::free(errBuf);
    return c;
}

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
    EXPECT_NE(c.out.find("Ran 60 frames (1.00 s of game time) headless, seed 42, data in " + dir.Path().string()),
              std::string::npos)
        << c.out;
    EXPECT_NE(c.out.find("Level 1 (layout 1 of 60), sound on, vibration on."), std::string::npos) << c.out;
    EXPECT_EQ(c.out.find("window"), std::string::npos);
}

// Without --headless the game wants its window; where no display can give one it says so and
// points at --headless instead of running something else.
TEST(GameApp, WithoutHeadlessAndWithoutADisplayItFailsPointingAtHeadless) {
    struct Env {
        const char* name;
        std::string saved;
        bool had;
    };
    Env env[] = {{"DISPLAY", {}, false}, {"WAYLAND_DISPLAY", {}, false}, {"SDL_VIDEODRIVER", {}, false}};
    for (Env& e : env)
        if (const char* v = std::getenv(e.name)) {
            e.saved = v;
            e.had = true;
        }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    test::TempDir dir;
    GameOptions o;
    o.seconds = 0.5;
    o.dataDir = dir.Path();
    Captured c = RunGame(o);
    for (const Env& e : env) {
        if (e.had) setenv(e.name, e.saved.c_str(), 1);
        else unsetenv(e.name);
    }
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("cannot open the game window"), std::string::npos) << c.err;
    EXPECT_NE(c.err.find("--headless"), std::string::npos) << c.err;
}

TEST(GameApp, WindowOptionsWithHeadlessAreAUsageError) {
    struct Case {
        const char* what;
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
    for (const Case& k : cases) {
        GameOptions o;
        o.headless = true;
        k.set(o);
        Captured c = RunGame(o);
        EXPECT_EQ(c.code, 2) << k.what;
        EXPECT_NE(c.err.find("--headless has no window"), std::string::npos) << k.what << ": " << c.err;
    }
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
    test::WriteBytes(assets / "config/game.json", R"({"saveCodeWord": "tooShort"})");
    test::WriteBytes(assets / "sounds.json", "{}");
    test::TempDir data;
    const std::filesystem::path realAssets = Paths::AssetDirectory();
    Paths::SetAssetDirectory(assets.Path());
    GameOptions o;
    o.headless = true;
    o.seconds = 1.0;
    o.dataDir = data.Path();
    Captured c = RunGame(o);
    Paths::SetAssetDirectory(realAssets);
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("saveCodeWord must be exactly 12 ASCII letters or digits"), std::string::npos) << c.err;
    EXPECT_FALSE(std::filesystem::exists(data / "data.json"));
}

} // namespace
} // namespace br
