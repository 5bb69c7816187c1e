#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/race/RaceWorld.h"

namespace br::test {
namespace {

using Access = LevelManagerTestAccess;

// The panels through one level, with the counters the panels show and hide and the sounds
// and vibrations of the race's end.
struct PanelRun {
    explicit PanelRun(bool vibration) : world(Make(vibration)) {
        coins = world.flow.panelManager->coinPanelObject;
        keys = world.flow.panelManager->chestKeyPanelObject;
        world.Start();
        world.audio.Clear();
        world.vibration.Clear();
    }
    static RaceWorld::Options Make(bool vibration) {
        RaceWorld::Options o{SaveAt(1, 1)};
        o.save.vibrationStatus = vibration;
        return o;
    }
    SceneObject* Panel() const { return world.flow.panelManager->currentPanel(); }
    // Only the panels' own sounds: the racers play theirs too.
    int Count(const std::string& clip) const { return world.PlayedCount(clip); }
    int Vibrations(long ms) const {
        int n = 0;
        for (long v : world.vibration.Vibrations()) n += v == ms ? 1 : 0;
        return n;
    }

    RaceWorld world;
    SceneObject* coins = nullptr;
    SceneObject* keys = nullptr;
};

class Panels : public ::testing::TestWithParam<bool> {};

// Home on the level's reset, the game panel on play with the counters hidden; after a win
// the game panel stays (level-won sound) until the coin walk ends, and the level-won panel
// with the counters follows 2 s after that; the next load brings home back. Each end sound
// comes with one 40 ms vibration when vibration is on, and none when it is off.
TEST_P(Panels, FollowAWonLevel) {
    const bool vibration = GetParam();
    PanelRun r(vibration);
    RaceWorld& w = r.world;
    EXPECT_EQ(r.Panel(), w.flow.homePanel);
    EXPECT_TRUE(w.flow.homePanel->ActiveSelf());
    ASSERT_TRUE(w.flow.playButton->Click());
    EXPECT_EQ(r.Panel(), w.flow.gamePanel);
    EXPECT_FALSE(w.flow.homePanel->ActiveSelf());
    EXPECT_FALSE(r.coins->ActiveSelf());
    EXPECT_FALSE(r.keys->ActiveSelf());

    Access::EndLevel(*w.levelManager, w.Racer(0));
    EXPECT_EQ(r.Panel(), w.flow.gamePanel);
    EXPECT_EQ(r.Count("levelWon"), 1);
    EXPECT_EQ(r.Vibrations(40), vibration ? 1 : 0);

    w.game->ShowLevelWonPanel();
    w.StepSeconds(1.9f);
    EXPECT_EQ(r.Panel(), w.flow.gamePanel) << "the level-won panel waits 2 s";
    w.StepSeconds(0.2f);
    EXPECT_EQ(r.Panel(), w.flow.levelWonPanel);
    EXPECT_TRUE(r.coins->ActiveSelf());
    EXPECT_TRUE(r.keys->ActiveSelf());
    EXPECT_EQ(r.Count("levelWonPanel"), 1);
    EXPECT_EQ(r.Vibrations(40), vibration ? 2 : 0);

    w.game->LoadLevel();
    EXPECT_EQ(r.Panel(), w.flow.homePanel);
    EXPECT_TRUE(r.coins->ActiveSelf()) << "the counters stay as they were on the home panel";
    for (SceneObject* p : {w.flow.gamePanel, w.flow.gameOverPanel, w.flow.levelWonPanel}) EXPECT_FALSE(p->ActiveSelf());
}

// A loss: the game-over panel at once with its sound and the counters.
TEST_P(Panels, FollowALostLevel) {
    const bool vibration = GetParam();
    PanelRun r(vibration);
    RaceWorld& w = r.world;
    ASSERT_TRUE(w.flow.playButton->Click());
    Access::EndLevel(*w.levelManager, w.Racer(3));
    EXPECT_EQ(r.Panel(), w.flow.gameOverPanel);
    EXPECT_EQ(r.Count("gameOver"), 1);
    EXPECT_EQ(r.Count("levelWon"), 0);
    EXPECT_EQ(r.Vibrations(40), vibration ? 1 : 0);
    EXPECT_TRUE(r.coins->ActiveSelf());
    EXPECT_TRUE(r.keys->ActiveSelf());
}

// A level-won panel still due when the level is left does not come up over the next one.
TEST(PanelsAfterReset, ADueLevelWonPanelStaysAway) {
    PanelRun r(true);
    RaceWorld& w = r.world;
    ASSERT_TRUE(w.flow.playButton->Click());
    Access::EndLevel(*w.levelManager, w.Racer(0));
    w.game->ShowLevelWonPanel();
    w.StepSeconds(0.5f);
    w.game->LoadLevel();
    w.StepSeconds(2.0f);
    EXPECT_EQ(r.Panel(), w.flow.homePanel);
    EXPECT_EQ(r.Count("levelWonPanel"), 0);
}

INSTANTIATE_TEST_SUITE_P(Vibration, Panels, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

}   // namespace
}   // namespace br::test
