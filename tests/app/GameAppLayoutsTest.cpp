// A level layout that cannot be loaded never leaves a run spinning without a race: the start
// refuses it naming the file, and a load that still fails later ends the run with an error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/brickrise/GameApp.h"
#include "game/resources/ResourcesManager.h"
#include "platform/core/Paths.h"
#include "tests/app/CapturedRun.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

namespace fs = std::filesystem;

using test::Captured;
using test::RunGame;

// A copy of the shipped assets whose layout `broken` holds a number beyond a double's
// range; the game reads its layouts from it while it lives.
class BrokenAssets {
public:
    explicit BrokenAssets(int broken) : _real(Paths::AssetDirectory()) {
        fs::copy(_real / "config", _dir / "config", fs::copy_options::recursive);
        fs::copy(_real / "sounds.json", _dir / "sounds.json");
        fs::copy(_real / "levels", _dir / "levels", fs::copy_options::recursive);
        const fs::path file = _dir / "levels" / (std::to_string(broken) + ".json");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        s.replace(s.find("\"y\": "), 5, "\"y\": 1e400, \"x\": ");
        test::WriteBytes(file, s);
    }
    ~BrokenAssets() { Leave(); }
    void Enter() {
        Paths::SetAssetDirectory(_dir.Path());
        ResourcesManager::ClearCache();
    }
    void Leave() {
        Paths::SetAssetDirectory(_real);
        ResourcesManager::ClearCache();
    }

private:
    fs::path _real;
    test::TempDir _dir;
};

TEST(GameAppLayouts, ALayoutThatCannotBeLoadedStopsTheStartNamingTheFile) {
    // Layout 17 is reached only after 16 won levels; the start checks it all the same.
    BrokenAssets assets(17);
    assets.Enter();
    test::TempDir data;
    GameOptions o;
    o.headless = true;
    o.seconds = 1.0;
    o.dataDir = data.Path();
    Captured c = RunGame(o);
    assets.Leave();
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(
        c.err.find("brickrise: a level layout cannot be loaded:\nlevels/17.json: stages[0].floors[0].y: the number "
                   "1e400 is beyond the range of a double"),
        std::string::npos)
        << c.err;
    EXPECT_FALSE(fs::exists(data / "data.json")) << "nothing is written before the start is refused";
}

TEST(GameAppLayouts, ALoadThatFailsLaterEndsTheHeadlessRunWithAnError) {
    // The layouts pass the start's check; then the files change under the running game.
    BrokenAssets assets(1);
    test::TempDir data;
    GameOptions o;
    o.headless = true;
    o.autoplay = true;
    o.races = 3;
    o.seconds = 900.0;   // bounds the run should it spin
    o.seed = 7;
    o.dataDir = data.Path();
    Captured c = RunGame(o, [&](GameSession&) { assets.Enter(); });
    assets.Leave();
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("brickrise: level layout 1 cannot be loaded: levels/1.json: "), std::string::npos) << c.err;
    EXPECT_EQ(c.out.find("Level 1 (layout 1): "), std::string::npos) << "no race was played:\n" << c.out;
}

}   // namespace
}   // namespace br
