#include <gtest/gtest.h>

#include <algorithm>

#include "game/appearance/EnvironmentManager.h"
#include "game/appearance/LevelIndicator.h"
#include "game/appearance/SkinCatalogueConfig.h"
#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/appearance/SkinPanelManager.h"
#include "game/economy/CoinManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/GameData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiStack.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"

namespace br {
namespace {

// The shop and the environments as the game scene assembles them from the shipped data.
TEST(ShopInTheGame, EveryCatalogueEntryIsAnItemAndAPurchaseIsSaved) {
    test::GameSceneFixture game;
    GameData saved;
    saved.numberOfCoins = "1000";
    saved.levelNumber = "13";
    ASSERT_TRUE(FileDataHandler<GameData>(game.dir.Path(), "data.json").Save(saved));
    game.Start();
    game.Step(2);
    const SkinShopRefs& shop = game.Refs().shop;
    const SkinCatalogueConfig catalogues = SkinCatalogueConfig::Load();
    for (SkinType type : {SkinType::Hat, SkinType::Brick, SkinType::Color}) {
        const auto& items = shop.items[static_cast<std::size_t>(type)];
        ASSERT_EQ(items.size(), catalogues.Of(type).size());
        for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->price, catalogues.Of(type)[i].price);
        EXPECT_FALSE(items[0]->IsLocked());   // the first of each is free
    }

    ASSERT_TRUE(shop.shopButton->Click());
    ASSERT_TRUE(shop.tabButtons[static_cast<std::size_t>(SkinType::Color)]->Click());
    const int price = catalogues.colors[1].price;
    ASSERT_TRUE(shop.buyButtons[static_cast<std::size_t>(SkinType::Color)][1]->Click());
    EXPECT_EQ(game.Refs().economy.coinManager->numberOfCoins(), 1000 - price);
    EXPECT_EQ(shop.skinManager->GetSkinNumber(SkinType::Color), 1);
    const GameData after = FileDataHandler<GameData>(game.dir.Path(), "data.json").Load().value_or(GameData{});
    EXPECT_EQ(after.colorData.skinNumber, "1");
    EXPECT_EQ(after.numberOfCoins, std::to_string(1000 - price));

    // The level indicators of level 13 on the home panel.
    const EnvironmentRefs& environment = game.Refs().environment;
    ASSERT_EQ(environment.levelIndicators.size(), 10u);
    EXPECT_EQ(environment.levelIndicatorRow->Parent(), game.Refs().flow.homePanel);
    EXPECT_EQ(environment.levelIndicators[1]->status(), LevelIndicatorStatus::CompletedLevel);
    EXPECT_EQ(environment.levelIndicators[2]->status(), LevelIndicatorStatus::CurrentLevel);
    EXPECT_EQ(environment.levelIndicators[3]->status(), LevelIndicatorStatus::LockedLevel);
    EXPECT_EQ(environment.environmentManager->groundNumber(), 1);
    EXPECT_FALSE(environment.newEnvironmentMessage->ActiveSelf());
}

// A purchase that the coins do not cover shows its message over the shop, which stands over
// the home panel, whatever order they were made in.
TEST(ShopInTheGame, TheNotEnoughCoinsMessageIsDrawnOverTheShop) {
    test::GameSceneFixture game;
    game.Start();
    game.Step();
    const GameSceneRefs& refs = game.Refs();
    ASSERT_TRUE(refs.shop.shopButton->Click());
    refs.economy.notEnoughCoinsMessage->SetActive(true);
    std::vector<const SceneObject*> layers;
    UiStack::Layers(*refs.canvas, layers);
    const auto at = [&](const SceneObject* o) { return std::find(layers.begin(), layers.end(), o) - layers.begin(); };
    EXPECT_GT(at(refs.economy.notEnoughCoinsMessage), at(refs.shop.shopPanel));
    EXPECT_GT(at(refs.shop.shopPanel), at(refs.flow.homePanel));
    EXPECT_EQ(UiStack::TopModal(*refs.canvas), refs.economy.notEnoughCoinsMessage);
    // Its buttons take the presses; the shop's close button beneath waits.
    EXPECT_TRUE(refs.economy.notEnoughCoinsCloseButton->CanBeClicked());
    EXPECT_FALSE(refs.shop.closeButton->CanBeClicked());
}

} // namespace
} // namespace br
