/*
 * Checks that a SkinSelector shows the one look object that belongs to the current skin number.
 * With index 0 it follows the player's choice, and with a higher index it shows the hat drawn for
 * that opponent. Tests add their selectors before Create and tick once so that the first look is
 * applied, then select items in the shop and read the result through Shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/appearance/SkinSelector.h"
#include "tests/game/appearance/SkinTestScene.h"

namespace br {
namespace {

using test::SkinTestScene;

// Shown folds the active flags into one number. If looks 0 and 2 are both on, count is 2 and the
// result is -2, so a selector that forgets to hide the old look can't pass for a correct one.
struct Looks {
    SkinSelector* selector;
    std::vector<SceneObject*> objects;
    int Shown() const {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->ActiveSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count > 1 ? -2 : shown;   // -1 none shown, -2 several
    }
};

Looks MakeLooks(Scene& scene, SkinType type, int randomSkinIndex, int count, bool subscribe = true) {
    SceneObject& o = scene.CreateObject("Looks");
    Looks looks{&o.AddComponent<SkinSelector>(), {}};
    looks.selector->skinType = type;
    looks.selector->randomSkinIndex = randomSkinIndex;
    looks.selector->subscribeSelectedSkin = subscribe;
    for (int i = 0; i < count; ++i) {
        looks.objects.push_back(&scene.CreateObject("look" + std::to_string(i), &o));
        // The same pointer goes into both lists, so the index that Shown returns is the skin
        // number the selector used.
        looks.selector->skins.push_back(looks.objects.back());
    }
    return looks;
}

GameData AllHatsUnlocked(int hats) {
    GameData saved;
    saved.hatData = test::Unlocked(std::vector<bool>(static_cast<std::size_t>(hats), true), "0");
    return saved;
}

TEST(SkinSelector, OpponentShowsItsDrawnHatAndTheNewDrawAfterThePlayerPicksAHat) {
    SkinTestScene::Prices prices;
    prices.hats = std::vector<int>(6, 10);
    SkinTestScene world(prices, AllHatsUnlocked(6));
    Looks opponent = MakeLooks(world.scene, SkinType::Hat, 2, 6);
    Looks player = MakeLooks(world.scene, SkinType::Hat, 0, 6);
    world.Create();
    world.scene.Tick(1.0f / 60.0f);

    EXPECT_EQ(opponent.Shown(), world.skins->GetColorSkinNumber(SkinType::Hat, 2));
    EXPECT_NE(opponent.Shown(), 0);
    EXPECT_EQ(player.Shown(), 0);

    // Each pick differs from the one before, so the player's look has to change each time. The
    // opponent must show the new draw, which means that the slot table is redrawn before its
    // selector reads it.
    for (int pick : {3, 5, 1}) {
        world.hats.items[static_cast<std::size_t>(pick)]->Select();
        EXPECT_EQ(player.Shown(), pick);
        const int drawn = world.skins->GetColorSkinNumber(SkinType::Hat, 2);
        EXPECT_NE(drawn, pick);
        EXPECT_EQ(opponent.Shown(), drawn);
    }
}

TEST(SkinSelector, SkinNumberBeyondItsObjectsHidesThemAll) {
    SkinTestScene::Prices prices;
    prices.hats = std::vector<int>(6, 10);
    SkinTestScene world(prices, AllHatsUnlocked(6));
    // Three looks stand against six hats: hat 0 has an object, hat 4 has none.
    Looks player = MakeLooks(world.scene, SkinType::Hat, 0, 3);
    world.Create();
    world.scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(player.Shown(), 0);
    world.hats.items[4]->Select();
    EXPECT_EQ(player.Shown(), -1);
}

TEST(SkinSelector, NeitherFollowingNorAnOpponentLeavesTheEditorLook) {
    SkinTestScene world({});
    Looks fixed = MakeLooks(world.scene, SkinType::Brick, 0, 2, false);
    fixed.objects[0]->SetActive(false);   // the editor showed look 1 only
    world.Create();
    world.scene.Tick(1.0f / 60.0f);
    EXPECT_EQ(fixed.Shown(), 1);
    // A selector that followed the choice would now switch to look 0, so look 1 staying on shows
    // that it doesn't listen.
    world.bricks.items[0]->Select();
    EXPECT_EQ(fixed.Shown(), 1);
}

TEST(SkinSelector, DestroyedSelectorHearsNoMoreSelections) {
    SkinTestScene world({});
    Looks player = MakeLooks(world.scene, SkinType::Brick, 0, 2);
    world.Create();
    world.scene.Tick(1.0f / 60.0f);
    world.scene.Destroy(player.selector->Object());
    // Runs a frame after Destroy so that the removal has taken effect before the selection
    // notifies its listeners.
    world.scene.Tick(1.0f / 60.0f);
    world.bricks.items[0]->Select();   // must not reach the freed selector (ASan)
    SUCCEED();
}

}   // namespace
}   // namespace br
