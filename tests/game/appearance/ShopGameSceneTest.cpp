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
#include "game/scene/SkinShopBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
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
    ASSERT_TRUE(game.Save(saved));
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
    const GameData after = game.Saved();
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

// On every tab the turning preview stands clear of the title, the close button, the tabs and
// every item of its page, and everything lies on the screen above the banner's strip.
TEST(ShopInTheGame, ThePreviewOverlapsNeitherTheTabsNorTheItems) {
    test::GameSceneFixture game;
    game.Start();
    game.Step();
    const SkinShopRefs& shop = game.Refs().shop;
    ASSERT_TRUE(shop.shopButton->Click());
    const auto rectOf = [](const SceneObject& o) { return o.GetComponent<UiRect>()->CanvasRect(); };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const SceneObject* title = shop.shopPanel->Find("Title");
    const SceneObject* close = shop.shopPanel->Find("Close");
    ASSERT_TRUE(title && close);
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(shop.pages[t]->Name());
        ASSERT_TRUE(shop.tabButtons[t]->Click());
        const SceneObject* preview = shop.pages[t]->Find("Preview");
        ASSERT_NE(preview, nullptr);
        const Rect p = rectOf(*preview);
        EXPECT_FALSE(overlap(p, rectOf(*title)));
        EXPECT_FALSE(overlap(p, rectOf(*close)));
        for (const UiButton* tab : shop.tabButtons)
            EXPECT_FALSE(overlap(p, rectOf(tab->Object()))) << tab->Object().Name();
        for (const SkinItem* item : shop.items[t]) {
            const Rect r = rectOf(item->Object());
            EXPECT_FALSE(overlap(p, r)) << item->Object().Name();
            for (const UiButton* tab : shop.tabButtons) EXPECT_FALSE(overlap(r, rectOf(tab->Object())));
            EXPECT_GT(r.min.y, 170.0f) << item->Object().Name() << " reaches the banner's strip";
        }
    }
}

}   // namespace
}   // namespace br
