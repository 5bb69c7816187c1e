/*
 * Starts the real game at a chosen level number on layout 1 and checks what the player sees and
 * hears there: shadows, the chest sound, guide arrows and the steering hint. Each test builds its
 * own LevelAt, which saves, starts and steps the game, then finds components in the live scene and
 * drives them directly. The GameManager calls act on that running game, so the LevelAt must stay
 * alive around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bricks/BrickHolder.h"
#include "game/characters/CharacterController.h"
#include "game/characters/MoveHint.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/level/CoinGround.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/input/Joystick.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// The real game, started at `levelNumber` on layout 1 (walls, bridges, coin grounds).
struct LevelAt {
    test::GameSceneFixture game;

    explicit LevelAt(int levelNumber) {
        // The save has to be written before Start so that the session begins at this level number;
        // the three frames after it let the scene settle before a test looks at it.
        GameData saved;
        saved.levelNumber = std::to_string(levelNumber);
        saved.currentLevelNumber = "1";
        game.Save(saved);
        game.options.testLevel = 1;
        game.Start();
        game.Step(3);
    }
    Scene& scene() { return game.session->GetScene(); }
    CharacterController& player() { return *game.Refs().levelManager->player; }
};

std::vector<SceneObject*> Arrows(const Scene& scene) { return scene.FindObjectsWithTag("GuideArrow"); }

// Shown as the brick holder shows them: the first child of each arrow object.
int ArrowsShown(const Scene& scene) {
    // An arrow object without children counts as not shown.
    int shown = 0;
    for (const SceneObject* arrow : Arrows(scene))
        if (!arrow->Children().empty() && arrow->Children().front()->ActiveSelf()) ++shown;
    return shown;
}

TEST(LevelLooks, EveryPieceOfEveryWallCastsNoShadow) {
    LevelAt level(1);
    int pieces = 0;
    for (const MeshRenderer* r : level.scene().FindComponents<MeshRenderer>(true)) {
        // rfind with position 0 is a prefix test: "Wall 2" passes, while "Walls" is skipped for
        // lack of the space.
        if (r->Object().Name().rfind("Wall ", 0) != 0) continue;
        ++pieces;
        EXPECT_FALSE(r->castShadows) << r->Object().Name() << " under " << r->Object().Parent()->Name();
    }
    // Guards the loop above, which would pass without checking anything if no object name matched.
    EXPECT_GT(pieces, 1) << "layout 1 should have walls of several pieces on level 1";
}

TEST(LevelLooks, TheLastCoinGroundsChestOpensWithItsSound) {
    LevelAt level(1);
    CoinGround* last = nullptr;
    int grounds = 0;
    for (CoinGround* g : level.scene().FindComponents<CoinGround>(true)) {
        ++grounds;
        if (g->itsLast()) last = g;
    }
    ASSERT_EQ(grounds, 5);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->openChestSound, nullptr) << "the level builder gives the chest no sound";
    // Drops sounds from the start of the game, so the count below covers just the chest.
    level.game.audio.Clear();
    last->Object().Parent()->Parent()->SetActive(true);   // the grounds show once the player has won
    last->ShowItems();
    level.game.Step(2);
    EXPECT_EQ(level.game.PlayedCount("chestOpen"), 1);
}

// The arrows stand up the first stage's bridges in every layout; only the very first level
// shows them, and only while the player carries bricks.
TEST(LevelLooks, GuideArrowsShowOnTheFirstLevelWhileThePlayerCarriesBricks) {
    struct Case {
        int levelNumber;
        bool shown;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelNumber));
        // A fresh game per case, so bricks and arrows of level 1 cannot affect level 2.
        LevelAt level(c.levelNumber);
        const int arrows = static_cast<int>(Arrows(level.scene()).size());
        EXPECT_EQ(arrows, 4) << "one per bridge of layout 1's first stage";
        EXPECT_EQ(ArrowsShown(level.scene()), 0);
        level.player().AddBrick(3);
        // With four arrows this expects 4 on level 1 and 0 on level 2, for the same three bricks.
        EXPECT_EQ(ArrowsShown(level.scene()), c.shown ? arrows : 0);
        level.player().brickHolder->SetNumberOfBricks(0);
        EXPECT_EQ(ArrowsShown(level.scene()), 0);
    }
}

TEST(MoveHint, TheFirstRaceShowsItUntilThePlayerFirstSteers) {
    LevelAt level(1);
    Scene& scene = level.scene();
    MoveHint* hint = scene.FindComponent<MoveHint>();
    Joystick* stick = scene.FindComponent<Joystick>(true);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(hint->hint, nullptr);
    EXPECT_FALSE(hint->hint->ActiveSelf()) << "not on the home panel";

    GameManager::Instance()->PlayGame();
    level.game.Step(30);
    // ActiveInHierarchy also needs the parents to be active, so this is stricter than the
    // ActiveSelf checks around it.
    EXPECT_TRUE(hint->hint->ActiveInHierarchy()) << "the race has started without the hint";
    stick->SetScriptedInput({0.0f, 1.0f});
    level.game.Step(2);
    EXPECT_FALSE(hint->hint->ActiveSelf());
    EXPECT_TRUE(hint->HasMoved());
    stick->ReleaseScripted();

    // Once moved, a level 1 played again has no hint.
    GameManager::Instance()->LoadLevel();
    // The hint pointer found before LoadLevel is read again below, so this test relies on that
    // object outliving the reload.
    level.game.Step(3);
    GameManager::Instance()->PlayGame();
    level.game.Step(30);
    EXPECT_FALSE(hint->hint->ActiveSelf());
}

TEST(MoveHint, NoHintAfterTheFirstLevel) {
    LevelAt level(2);
    MoveHint* hint = level.scene().FindComponent<MoveHint>();
    // The component exists on level 2 as well; what must stay off is the object it points to.
    ASSERT_NE(hint, nullptr);
    GameManager::Instance()->PlayGame();
    level.game.Step(30);
    EXPECT_FALSE(hint->hint->ActiveSelf());
}

}   // namespace
}   // namespace br
