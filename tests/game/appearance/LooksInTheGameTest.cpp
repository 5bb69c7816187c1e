#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/SkinCatalogueConfig.h"
#include "game/appearance/SkinManager.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickTemplates.h"
#include "game/characters/CharacterController.h"
#include "game/flow/GameManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/render/Material.h"
#include "platform/render/Outline.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// The names of the looks each brick in play shows; a brick showing other than exactly one
// look is reported with all it shows.
std::vector<std::string> LooksInPlay(const Scene& scene, int& bricks) {
    std::vector<std::string> wrong;
    bricks = 0;
    for (const Brick* brick : scene.FindComponents<Brick>()) {
        std::string shown;
        int count = 0;
        for (const SceneObject* child : brick->Object().Children())
            if (child->Name().rfind("Look", 0) == 0 && child->ActiveSelf()) {
                shown += child->Name() + " ";
                ++count;
            }
        ++bricks;
        if (count != 1)
            wrong.push_back(brick->Object().Name() + ": " + (shown.empty() ? "none" : shown));
        else
            wrong.push_back(shown.substr(0, shown.size() - 1));
    }
    return wrong;
}

void ExpectAllShow(const Scene& scene, const std::string& look) {
    int bricks = 0;
    for (const std::string& shown : LooksInPlay(scene, bricks)) EXPECT_EQ(shown, look);
    EXPECT_GT(bricks, 0) << "no brick in play";
}

// A game started from a save with coins enough for anything in the shop.
bool StartRich(test::GameSceneFixture& game) {
    GameData saved;
    saved.numberOfCoins = "5000";
    if (!game.Save(saved)) return false;
    game.Start();
    game.Step(3);
    return true;
}

// Carried and loose bricks of every racer show the player's brick look, follow a new choice
// at once, and bricks handed out later (fresh copies and pooled ones) come in it too.
TEST(BrickLooks, EveryBrickInPlayShowsTheChosenLook) {
    test::GameSceneFixture game;
    ASSERT_TRUE(StartRich(game));
    const Scene& scene = game.session->GetScene();
    ExpectAllShow(scene, "Look0");

    const SkinShopRefs& shop = game.Refs().shop;
    ASSERT_TRUE(shop.shopButton->Click());
    ASSERT_TRUE(shop.tabButtons[static_cast<std::size_t>(SkinType::Brick)]->Click());
    ASSERT_TRUE(shop.buyButtons[static_cast<std::size_t>(SkinType::Brick)][3]->Click());
    ASSERT_EQ(shop.skinManager->GetSkinNumber(SkinType::Brick), 3);
    ExpectAllShow(scene, "Look3");

    ASSERT_TRUE(shop.closeButton->Click());
    GameManager::Instance()->PlayGame();
    game.Step(600);   // bricks collected, spent and laid out again
    ExpectAllShow(scene, "Look3");
    GameManager::Instance()->LoadLevel();
    game.Step(3);
    ExpectAllShow(scene, "Look3");
}

// Each look of the shop has its child on every brick: a look without one would leave the
// bricks of a player who chose it invisible.
TEST(BrickLooks, EveryLookOfTheCatalogueHasItsModel) {
    EXPECT_EQ(SkinCatalogueConfig::Load().bricks.size(), static_cast<std::size_t>(BrickTemplates::kBrickLooks));
}

// Every racer is outlined in a darker shade of its own colour (half way to black), and the
// outline follows when the player picks another colour and the opponents' are drawn again.
TEST(RacerOutlines, EachRacerIsOutlinedInADarkerShadeOfItsColour) {
    test::GameSceneFixture game;
    ASSERT_TRUE(StartRich(game));
    const std::vector<CharacterController*> racers = game.session->GetScene().FindComponents<CharacterController>();
    ASSERT_EQ(racers.size(), 4u);
    auto check = [&] {
        for (const CharacterController* racer : racers) {
            SCOPED_TRACE(racer->Object().Name());
            std::vector<Outline*> outlines;
            racer->Object().GetComponentsInChildren(outlines, false);
            ASSERT_EQ(outlines.size(), 1u);
            const std::shared_ptr<Material> m = racer->colorSelector->GetMaterial();
            ASSERT_NE(m, nullptr);
            const Color c = m->mainColor;
            EXPECT_EQ(outlines[0]->outlineColor, Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, (c.a + 1.0f) * 0.5f));
            EXPECT_TRUE(outlines[0]->IsActiveAndEnabled());
        }
    };
    check();

    const SkinShopRefs& shop = game.Refs().shop;
    ASSERT_TRUE(shop.shopButton->Click());
    ASSERT_TRUE(shop.tabButtons[static_cast<std::size_t>(SkinType::Color)]->Click());
    ASSERT_TRUE(shop.buyButtons[static_cast<std::size_t>(SkinType::Color)][5]->Click());
    ASSERT_EQ(shop.skinManager->GetSkinNumber(SkinType::Color), 5);
    check();
}

}   // namespace
}   // namespace br
