/*
 * Follows a save through the real game scene: how its two numbers are read, how a win advances
 * them, and which layout and walls the level then gets. The level number goes on counting while
 * the layout number returns to 1 after 60, so the tests mostly give both. The first fixture steps
 * one frame and looks at the numbers and the save; the second, further down, steps two and looks
 * at the loaded level itself. In both, the save and the test level are set before the game starts,
 * and the manager pointers are taken from the scene once it has.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/scene/GameSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// The real game scene (GameSceneFixture), its save seeded before the managers are created,
// after its first frame.
class LevelManagerTest : public ::testing::Test {
protected:
    // Without a save nothing is written, and the game starts as it does for a new player. A
    // testLevel of 0 means that no test layout is asked for.
    void Start(std::optional<GameData> saved, int testLevel = 0) {
        if (saved) game.Save(*saved);
        game.options.testLevel = testLevel;
        const GameSceneRefs& refs = game.Start().Refs();
        dpm = refs.dataPersistenceManager;
        gm = refs.gameManager;
        lm = refs.levelManager;
        game.Step();
    }
    GameData Saved() { return game.Saved(); }
    // Takes text, as the save stores both numbers, so that a case can also hold something that is
    // not a number.
    static GameData Numbers(const std::string& level, const std::string& layout) {
        GameData d;
        d.levelNumber = level;
        d.currentLevelNumber = layout;
        return d;
    }

    test::GameSceneFixture game;
    DataPersistenceManager* dpm = nullptr;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
};

TEST_F(LevelManagerTest, FreshGameIsLevelOneOnLayoutOneOfSixty) {
    Start(std::nullopt);
    EXPECT_EQ(gm->levelNumber(), 1);
    EXPECT_EQ(gm->numberOfLevels(), 60);
    EXPECT_EQ(lm->LayoutNumber(), 1);
}

struct Advance {
    const char* level;
    const char* layout;
    const char* nextLevel;
    const char* nextLayout;
};

class LevelAdvance : public LevelManagerTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(LevelAdvance, AWinAdvancesBothNumbersAndSavesAtOnce) {
    const Advance& c = GetParam();
    Start(Numbers(c.level, c.layout));
    gm->LevelWon();
    // The save is read back with no frame stepped since the win, so the write must have happened
    // inside LevelWon.
    GameData saved = Saved();
    EXPECT_EQ(saved.levelNumber, c.nextLevel);
    EXPECT_EQ(saved.currentLevelNumber, c.nextLayout);
    EXPECT_EQ(std::to_string(gm->levelNumber()), c.nextLevel);
    EXPECT_EQ(std::to_string(lm->LayoutNumber()), c.nextLayout);
}

// Layout 60 is followed by 1 whatever the level is: 60 on 60 gives 61 on 1, and 125 on 60 gives
// 126 on 1. The last case is the largest 32-bit int: the level stays there instead of overflowing,
// while the layout still goes from 5 to 6.
INSTANTIATE_TEST_SUITE_P(Numbers, LevelAdvance,
                         ::testing::Values(Advance{"1", "1", "2", "2"}, Advance{"20", "20", "21", "21"},
                                           Advance{"59", "59", "60", "60"}, Advance{"60", "60", "61", "1"},
                                           Advance{"125", "60", "126", "1"},
                                           Advance{"2147483647", "5", "2147483647", "6"}),
                         [](const auto& info) {
                             return "Level" + test::CaseName(info.param.level) + "Layout" +
                                 test::CaseName(info.param.layout);
                         });

TEST_F(LevelManagerTest, TestLevelIsLoadedButTheSavedLayoutAdvances) {
    // The save holds layout 3 and the test level asks for 7. The win moves the saved 3 on to 4,
    // and the layout to load remains 7.
    Start(Numbers("12", "3"), 7);
    EXPECT_EQ(lm->LayoutNumber(), 7);
    EXPECT_EQ(gm->levelNumber(), 12);
    gm->LevelWon();
    EXPECT_EQ(Saved().currentLevelNumber, "4");
    EXPECT_EQ(lm->LayoutNumber(), 7);
}

struct BadNumbers {
    const char* level;
    const char* layout;
    int wantLevel;
    int wantLayout;
    // One for each of the two texts that is rejected, so 0 to 2.
    std::size_t warnings;
};

class SavedNumbers : public LevelManagerTest, public ::testing::WithParamInterface<BadNumbers> {};

TEST_P(SavedNumbers, AValueThatIsNotANumberReadsAsItsDefaultWithOneLine) {
    const BadNumbers& c = GetParam();
    // Capturing begins before Start, because the warnings come while the game starts and reads its
    // save.
    LogCapture log;
    Start(Numbers(c.level, c.layout));
    EXPECT_EQ(gm->levelNumber(), c.wantLevel);
    EXPECT_EQ(lm->currentLevelNumber(), c.wantLayout);
    std::size_t warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, c.warnings);
    // Further reads do not log again.
    (void)gm->levelNumber();
    (void)lm->LayoutNumber();
    // Counts lines of every level, so this also shows that nothing but the expected warnings was
    // logged.
    EXPECT_EQ(log.Lines().size(), c.warnings);
}

// A rejected number becomes 1 without touching the other: "abc" with "3" gives level 1 on layout
// 3. Zero and negatives are rejected as well, "4.5" is not cut down to 4, and 99999999999 does not
// fit an int. 61 is rejected as a layout because there are only 60, though a level may be that
// high.
INSTANTIATE_TEST_SUITE_P(Texts, SavedNumbers,
                         ::testing::Values(BadNumbers{"7", "7", 7, 7, 0}, BadNumbers{"abc", "3", 1, 3, 1},
                                           BadNumbers{"", "", 1, 1, 2}, BadNumbers{"12", "61", 12, 1, 1},
                                           BadNumbers{"0", "0", 1, 1, 2}, BadNumbers{"-4", "4.5", 1, 1, 2},
                                           BadNumbers{"99999999999", "60", 1, 60, 1}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so texts such as "-4" and "4.5" have to pass through
                             // CaseName.
                             return "Level" + test::CaseName(info.param.level) + "Layout" +
                                 test::CaseName(info.param.layout);
                         });

TEST_F(LevelManagerTest, PlayGameStartsTheRaceAndResetStopsIt) {
    Start(std::nullopt);
    EXPECT_FALSE(lm->isPlaying());
    gm->PlayGame();
    EXPECT_TRUE(lm->isPlaying());
    // Loading raises Reset before LoadLevel, and the race is stopped within the call, with no
    // frame needed.
    gm->LoadLevel();
    EXPECT_FALSE(lm->isPlaying());
}

}   // namespace
}   // namespace br

namespace br {
namespace {

// LevelManager loading the real layouts in the real game scene (GameSceneFixture), after the
// frame of the load and the next.
class LevelLoadTest : public ::testing::Test {
protected:
    void Start(GameData saved, int testLevel = 0) {
        game.Save(saved);
        game.options.testLevel = testLevel;
        const GameSceneRefs& refs = game.Start().Refs();
        gm = refs.gameManager;
        lm = refs.levelManager;
        label = refs.flow.levelNumberTexts.front();
        game.Step(2);
    }
    // Wall objects of every stage of the level in play.
    int Walls() const {
        int n = 0;
        // A stage without a wallsParent counts as having no walls, the same as one whose parent is
        // empty.
        for (Stage* stage : lm->currentLevel()->stages())
            n += static_cast<int>(stage->wallsParent ? stage->wallsParent->ChildCount() : 0);
        return n;
    }
    static GameData Numbers(int level, int layout) {
        GameData d;
        d.levelNumber = std::to_string(level);
        d.currentLevelNumber = std::to_string(layout);
        return d;
    }

    test::GameSceneFixture game;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    UiText* label = nullptr;
};

struct WallCase {
    int level;
    int layout;
    bool walls;
};

class LevelWalls : public LevelLoadTest, public ::testing::WithParamInterface<WallCase> {};

// Walls follow the level number, not the layout: a layout that has walls (1 to 20 do) gets
// them up to level 20 and not after the layouts wrap.
TEST_P(LevelWalls, StandUpToLevelTwenty) {
    const WallCase& c = GetParam();
    Start(Numbers(c.level, c.layout));
    ASSERT_NE(lm->currentLevel(), nullptr);
    EXPECT_EQ(lm->layoutInPlay(), c.layout);
    EXPECT_EQ(label->text, "Lvl " + std::to_string(c.level));
    // Only the presence of walls is checked, not their number, which is left to the layout files.
    if (c.walls)
        EXPECT_GT(Walls(), 0);
    else
        EXPECT_EQ(Walls(), 0);
}

// Levels 20 and 21 stand on either side of the limit. Levels 1 and 61 share layout 1 and differ in
// walls, which shows that the level number decides and not the layout.
INSTANTIATE_TEST_SUITE_P(Levels, LevelWalls,
                         ::testing::Values(WallCase{1, 1, true}, WallCase{20, 20, true}, WallCase{21, 21, false},
                                           WallCase{61, 1, false}, WallCase{125, 5, false}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Layout" +
                                 std::to_string(info.param.layout);
                         });

// After the win at level 60 on layout 60 the next load is layout 1, Lvl 61, without walls.
TEST_F(LevelLoadTest, TheLayoutsWrapAfterSixtyWhileTheLevelCounts) {
    Start(Numbers(60, 60));
    gm->LevelWon();
    gm->LoadLevel();
    game.Step();
    EXPECT_EQ(lm->layoutInPlay(), 1);
    EXPECT_EQ(label->text, "Lvl 61");
    EXPECT_EQ(Walls(), 0) << "layout 1 has walls, level 61 does not";
    // Counts the children that carry a Level. One step after the load only the new level may be
    // left; a second would mean that the layout 60 level was still standing beside it.
    int copies = 0;   // the level parent holds the level's decorations too
    for (const SceneObject* child : lm->levelParent->Children()) copies += child->GetComponent<Level>() ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

struct TestLevelCase {
    int testLevel;
    int wantLayout;
    // Only a part of the expected message, searched for within the logged line.
    const char* error;   // nullptr: none logged
};

class TestLevel : public LevelLoadTest, public ::testing::WithParamInterface<TestLevelCase> {};

// A test layout that exists is loaded instead of the saved one (the label keeps the saved
// level number); one that does not is named in an error and the saved layout is loaded.
TEST_P(TestLevel, LoadsItOrSaysWhyNot) {
    const TestLevelCase& c = GetParam();
    // Set up before Start, since a missing test layout is reported while the first level loads.
    LogCapture log;
    Start(Numbers(12, 3), c.testLevel);
    ASSERT_NE(lm->currentLevel(), nullptr);
    EXPECT_EQ(lm->layoutInPlay(), c.wantLayout);
    EXPECT_EQ(label->text, "Lvl 12");
    if (c.error) {
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("loading the saved layout 3"), std::string::npos) << log.Errors()[0];
    } else {
        EXPECT_TRUE(log.Errors().empty());
    }
    // A reload says it no more.
    gm->LoadLevel();
    game.Step();
    EXPECT_EQ(lm->layoutInPlay(), c.wantLayout);
    // The log still holds the error of the first load, if there was one, so a repeat on reload
    // would make two.
    EXPECT_LE(log.Errors().size(), 1u);
}

// 60 is the last layout that exists and 61 the first that does not; the missing ones fall back to
// the saved layout 3.
INSTANTIATE_TEST_SUITE_P(Numbers, TestLevel,
                         ::testing::Values(TestLevelCase{7, 7, nullptr}, TestLevelCase{60, 60, nullptr},
                                           TestLevelCase{61, 3, "level layout 61 does not exist"},
                                           TestLevelCase{1000, 3, "level layout 1000 does not exist"}),
                         [](const auto& info) { return "Layout" + std::to_string(info.param.testLevel); });

// A layout file that fails to load is reported with the file's own problem.
TEST(LevelLayoutProblem, NamesTheLayoutAndTheProblem) {
    EXPECT_EQ(LevelManager::LayoutProblem(1), "");
    EXPECT_EQ(LevelManager::LayoutProblem(60), "");
    // 0 and 61 are the nearest numbers outside the range on either side, and -5 shows that the
    // message keeps the sign.
    EXPECT_EQ(LevelManager::LayoutProblem(0), "level layout 0 does not exist (layouts are 1 to 60)");
    EXPECT_EQ(LevelManager::LayoutProblem(-5), "level layout -5 does not exist (layouts are 1 to 60)");
    EXPECT_EQ(LevelManager::LayoutProblem(61), "level layout 61 does not exist (layouts are 1 to 60)");
}

}   // namespace
}   // namespace br
