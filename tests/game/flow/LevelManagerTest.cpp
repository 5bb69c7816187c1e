#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

// DataPersistenceManager first, then the GameManager, then the LevelManager, as the game
// scene is assembled; the save file is seeded before the managers are created.
class LevelManagerTest : public ::testing::Test {
protected:
    void Start(std::optional<GameData> saved, int testLevel = 0) {
        if (saved) handler.Save(*saved);
        dpm = &scene.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        lm = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        lm->testLevelNumber = testLevel;
        gm->levelManager = lm;
        scene.FinishAssembly();
        scene.Tick(1.0f / 60);
    }
    GameData Saved() { return handler.Load().value_or(GameData{}); }
    static GameData Numbers(const std::string& level, const std::string& layout) {
        GameData d;
        d.levelNumber = level;
        d.currentLevelNumber = layout;
        return d;
    }

    test::TempDir dir;
    test::DataDirOverride dataDir{dir.Path()};
    FileDataHandler<GameData> handler{dir.Path(), "data.json"};
    Scene scene;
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
    GameData saved = Saved();
    EXPECT_EQ(saved.levelNumber, c.nextLevel);
    EXPECT_EQ(saved.currentLevelNumber, c.nextLayout);
    EXPECT_EQ(std::to_string(gm->levelNumber()), c.nextLevel);
    EXPECT_EQ(std::to_string(lm->LayoutNumber()), c.nextLayout);
}

INSTANTIATE_TEST_SUITE_P(Numbers, LevelAdvance,
                         ::testing::Values(Advance{"1", "1", "2", "2"}, Advance{"20", "20", "21", "21"},
                                           Advance{"59", "59", "60", "60"}, Advance{"60", "60", "61", "1"},
                                           Advance{"125", "60", "126", "1"}, Advance{"2147483647", "5", "2147483647", "6"}));

TEST_F(LevelManagerTest, TestLevelIsLoadedButTheSavedLayoutAdvances) {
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
    std::size_t warnings;
};

class SavedNumbers : public LevelManagerTest, public ::testing::WithParamInterface<BadNumbers> {};

TEST_P(SavedNumbers, AValueThatIsNotANumberReadsAsItsDefaultWithOneLine) {
    const BadNumbers& c = GetParam();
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
    EXPECT_EQ(log.Lines().size(), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Texts, SavedNumbers,
                         ::testing::Values(BadNumbers{"7", "7", 7, 7, 0}, BadNumbers{"abc", "3", 1, 3, 1},
                                           BadNumbers{"", "", 1, 1, 2}, BadNumbers{"12", "61", 12, 1, 1},
                                           BadNumbers{"0", "0", 1, 1, 2}, BadNumbers{"-4", "4.5", 1, 1, 2},
                                           BadNumbers{"99999999999", "60", 1, 60, 1}));

TEST_F(LevelManagerTest, PlayGameStartsTheRaceAndResetStopsIt) {
    Start(std::nullopt);
    EXPECT_FALSE(lm->isPlaying());
    gm->PlayGame();
    EXPECT_TRUE(lm->isPlaying());
    gm->LoadLevel();
    EXPECT_FALSE(lm->isPlaying());
}

} // namespace
} // namespace br
