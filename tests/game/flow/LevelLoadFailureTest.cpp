// A level that cannot be loaded is said, not waited on: the level manager keeps the reason
// until a level loads, and the window's message shows it over every panel.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/resources/ResourcesManager.h"
#include "game/scene/LoadErrorMessage.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace br {
namespace {

namespace fs = std::filesystem;

TEST(LevelLoadFailure, TheReasonIsKeptUntilALevelLoadsAndTheMessageShowsIt) {
    test::GameSceneFixture game;
    game.Start();
    game.Step(3);
    const GameSceneRefs& refs = game.Refs();
    LevelManager& levels = *refs.levelManager;
    ASSERT_NE(levels.currentLevel(), nullptr);
    EXPECT_TRUE(levels.loadError().empty());

    // The layout files change under the running game: layout 1 no longer reads.
    const fs::path real = Paths::AssetDirectory();
    test::TempDir assets;
    fs::create_directories(assets / "levels");
    test::WriteBytes(assets / "levels" / "1.json", "{\"format\": 1e400}");
    Paths::SetAssetDirectory(assets.Path());
    ResourcesManager::ClearCache();
    {
        LogCapture quiet;
        refs.gameManager->LoadLevel();
        game.Step(3);
    }
    Paths::SetAssetDirectory(real);
    ResourcesManager::ClearCache();
    EXPECT_EQ(levels.currentLevel(), nullptr);
    EXPECT_EQ(
        levels.loadError(),
        "level layout 1 cannot be loaded: levels/1.json: format: the number 1e400 is beyond the range of a double");

    SceneObject& canvas = refs.canvas->Object();
    SceneObject& message = LoadErrorMessage::Show(game.session->GetScene(), canvas, levels.loadError());
    EXPECT_TRUE(message.ActiveInHierarchy());
    EXPECT_EQ(canvas.Children().back(), &message) << "drawn over every panel";
    const UiText* text = message.GetComponentInChildren<UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find("levels/1.json: format: the number 1e400"), std::string::npos) << text->text;

    // The next load that works clears it.
    refs.gameManager->LoadLevel();
    game.Step(3);
    EXPECT_NE(levels.currentLevel(), nullptr);
    EXPECT_TRUE(levels.loadError().empty());
}

}   // namespace
}   // namespace br
