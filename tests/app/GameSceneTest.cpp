/*
 * Starts the game's scene through GameSceneFixture and checks what holds right after the start:
 * the order of the root objects, the values loaded from the save and the effect of the test level
 * option. The order matters to these tests: a save file or an option has to be in place before
 * Start, and the log capture too, or the start would not see it. The last two tests need no scene
 * and check the rules for the game's config.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/resources/ConfigFile.h"
#include "game/scene/GameConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// Keeps the order in which the scene holds its roots, which is what the first test is about.
std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (const SceneObject* o : scene.Roots()) names.push_back(o->Name());
    return names;
}

TEST(GameScene, PersistenceComesFirstThenTheManagersThenEverythingElse) {
    test::GameSceneFixture game;
    game.Start();
    const std::vector<std::string> names = RootNames(game.session->GetScene());
    // A name that is not found fails the check here and yields the length of the list, so the
    // comparisons after it still run.
    auto at = [&](const std::string& name) {
        auto it = std::find(names.begin(), names.end(), name);
        EXPECT_NE(it, names.end()) << name;
        return it - names.begin();
    };
    EXPECT_EQ(at("DataPersistenceManager"), 0);
    // Compares each of the four managers with each of the three ordinary objects, 12 pairs in all;
    // the order within either group is left open.
    for (const char* manager : {"GameManager", "DelayAction", "SoundsManager", "VibrationManager"})
        for (const char* ordinary : {"Canvas", "Music", "LevelManager"})
            EXPECT_LT(at(manager), at(ordinary)) << manager << " after " << ordinary;
    EXPECT_NE(DataPersistenceManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(DelayAction::Instance(), nullptr);
    EXPECT_NE(SoundsManager::Instance(), nullptr);
    EXPECT_NE(VibrationManager::Instance(), nullptr);
    // The global instance must point at the same level manager the scene's references hold, not at
    // a second one.
    EXPECT_EQ(GameManager::Instance()->levelManager, game.Refs().levelManager);
    // At least the settings and the level manager save.
    EXPECT_GE(game.Refs().dataPersistenceManager->PersistentCount(), 2u);
}

TEST(GameScene, TheSaveIsInEveryComponentBeforeTheFirstFrame) {
    test::GameSceneFixture game;
    GameData saved;
    // The values differ from those of a fresh game (level 1, sound on), so defaults cannot pass
    // for loaded ones. The level and its layout differ as well, which would show a mix-up of the
    // two.
    saved.levelNumber = "75";
    saved.currentLevelNumber = "15";
    saved.soundStatus = false;
    ASSERT_TRUE(game.Save(saved));
    // No Step follows: the values have to be there from the start itself.
    game.Start();
    EXPECT_EQ(game.Refs().gameManager->levelNumber(), 75);
    EXPECT_EQ(game.Refs().levelManager->LayoutNumber(), 15);
    EXPECT_FALSE(game.Refs().settings->soundStatus());
}

TEST(GameScene, ACorruptSaveStartsWithDefaultsAndIsKeptAside) {
    test::GameSceneFixture game;
    test::WriteBytes(game.SaveFile(), "\x13\x37 corrupt");
    // Has to exist before Start, as the error is logged while the save is being loaded.
    LogCapture log;
    game.Start();
    game.Step(30);
    // Still a single error after 30 frames, so the failure is reported once and not frame after
    // frame.
    ASSERT_EQ(log.Errors().size(), 1u);
    // Matched to the letter from the first character, with the file's path and a line break; what
    // comes after that is left open.
    EXPECT_EQ(
        log.Errors()[0].rfind("Error ocurred when trying to load data to file: " + game.SaveFile().string() + "\n", 0),
        0u);
    EXPECT_EQ(game.Refs().gameManager->levelNumber(), 1);
    EXPECT_TRUE(game.Refs().settings->soundStatus());
    EXPECT_EQ(test::ReadBytes(game.dir / "data.json.unreadable"), "\x13\x37 corrupt");

    game.Refs().gameManager->LevelWon();   // the first save after it writes a readable file
    EXPECT_EQ(game.Saved().levelNumber, "2");
}

TEST(GameScene, TestLevelOptionOverridesTheLayout) {
    test::GameSceneFixture game;
    // Read during Start, so it is set before it.
    game.options.testLevel = 9;
    game.Start();
    EXPECT_EQ(game.Refs().levelManager->LayoutNumber(), 9);
}

TEST(GameConfig, TheCodeWordMustBeTwelveAsciiLettersOrDigits) {
    struct Case {
        const char* json;
        const char* error;   // nullptr: accepted
    };
    // The wrong words fail for different reasons: 11 characters, 13 characters, or 12 with a space
    // among them. The one with the accented letter takes 12 bytes in UTF-8, so a length check
    // alone would let it through. Twelve digits without quotes are a number, not a string.
    const Case cases[] = {
        {R"({})", nullptr},
        {R"({"saveCodeWord": "ABCdef123456"})", nullptr},
        {R"({"saveCodeWord": "ABCdef12345"})", "game.json: saveCodeWord must be exactly 12 ASCII letters or digits"},
        {R"({"saveCodeWord": "ABCdef1234567"})", "saveCodeWord must be exactly 12"},
        {R"({"saveCodeWord": "ABCdef 12345"})", "saveCodeWord must be exactly 12"},
        {R"({"saveCodeWord": "ABCdéf12345"})", "saveCodeWord must be exactly 12"},
        {R"({"saveCodeWord": ""})", "saveCodeWord must be exactly 12"},
        {R"({"saveCodeWord": 123456789012})", "game.json: saveCodeWord must be a string"},
        {R"({"musicVolume": 1.5})", "musicVolume must be between 0 and 1"},
        {R"({"musicVolume": "loud"})", "musicVolume must be a number"},
        {R"([1, 2])", "game.json: must hold one JSON object"},
        {R"({"saveCodeWord": )", "game.json: is not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            GameConfig config = GameConfig::From(ConfigFile::Parse(c.json, "game.json"));
            EXPECT_EQ(c.error, nullptr) << c.json;
            // For the empty object this checks the built-in word, which has to obey the same rule.
            EXPECT_TRUE(FileDataHandler<GameData>::IsValidCodeWord(config.saveCodeWord));
        } catch (const ConfigError& e) {
            // An exception where none was expected ends the test here, before the null text could
            // be used in the search below.
            ASSERT_NE(c.error, nullptr) << c.json << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(GameConfig, TheShippedConfigLoads) {
    // Goes through Load and the real config folder, where the cases above parse text from memory.
    GameConfig config = GameConfig::Load(Paths::Asset("config"));
    EXPECT_TRUE(FileDataHandler<GameData>::IsValidCodeWord(config.saveCodeWord));
    // Saves written with the built-in word stay readable with the shipped one.
    EXPECT_EQ(config.saveCodeWord, FileDataHandler<GameData>::kDefaultCodeWord);
}

}   // namespace
}   // namespace br
