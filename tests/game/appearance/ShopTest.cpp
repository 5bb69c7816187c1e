/*
 * Drives the skin shop through its buttons and items, then compares the coins, the saved record,
 * the markers, the sounds and the previews. Most tests build a ShopTestScene, call Start with a
 * balance and optionally a saved record, and open a tab before pressing that page's buttons. The
 * last test assembles a bare scene by hand to examine a preview image that has nothing to show.
 */
#include <gtest/gtest.h>

#include "game/appearance/ColorSelector.h"
#include "game/appearance/ShopPreview.h"
#include "game/appearance/SkinSelector.h"
#include "game/resources/ResourcesManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTextures.h"
#include "platform/ui/UiRawImage.h"
#include "tests/game/appearance/ShopTestScene.h"

namespace br {
namespace {

using test::ShopTestScene;

// The hat at index 1 costs 100, so the balances cover the exact price, one coin short and a
// surplus. With 250 the purchase leaves 150; with 99 the click still lands, but nothing is paid,
// unlocked, selected or saved.
TEST(SkinShop, BuyingPaysUnlocksSelectsAndSavesOnlyWhenTheCoinsSuffice) {
    struct Case {
        int balance;
        bool bought;
    };
    for (const Case c : {Case{100, true}, Case{99, false}, Case{250, true}}) {
        SCOPED_TRACE(c.balance);
        ShopTestScene shop;
        shop.Start(c.balance);
        shop.OpenTab(SkinType::Hat);
        // Taken after the tab is open, so the comparison in the failing case covers the purchase
        // alone.
        const GameData before = shop.Saved();
        ASSERT_TRUE(ShopTestScene::LooksLocked(shop.Item(SkinType::Hat, 1)));
        EXPECT_EQ(shop.Item(SkinType::Hat, 1).priceText->text, "100");

        ASSERT_TRUE(shop.ClickBuy(SkinType::Hat, 1));

        const GameData saved = shop.Saved();
        if (c.bought) {
            EXPECT_EQ(shop.coins->numberOfCoins(), c.balance - 100);
            EXPECT_EQ(saved.numberOfCoins, std::to_string(c.balance - 100));
            // Only the bought hat changes its flag: the free one was already owned and the third
            // stays locked.
            EXPECT_EQ(saved.hatData.skins, (std::vector<bool>{true, true, false}));
            EXPECT_EQ(saved.hatData.skinNumber, "1");
            EXPECT_EQ(shop.Marked(SkinType::Hat), (std::vector<int>{1}));
            EXPECT_FALSE(ShopTestScene::LooksLocked(shop.Item(SkinType::Hat, 1)));
            EXPECT_EQ(shop.PlayedCount("buy"), 1);
            EXPECT_FALSE(shop.notEnoughCoins->ActiveSelf());
        } else {
            EXPECT_EQ(shop.coins->numberOfCoins(), c.balance);
            EXPECT_EQ(saved, before);   // nothing saved
            EXPECT_EQ(shop.Marked(SkinType::Hat), (std::vector<int>{0}));
            EXPECT_TRUE(ShopTestScene::LooksLocked(shop.Item(SkinType::Hat, 1)));
            EXPECT_EQ(shop.PlayedCount("buy"), 0);
            EXPECT_TRUE(shop.notEnoughCoins->ActiveSelf());
        }
    }
}

// Calls the item directly instead of its button, which lets the second purchase reach the item's
// own check. Of 500 coins, 400 must remain after both calls, not 300.
TEST(SkinShop, AnItemAlreadyUnlockedIsNotPaidForAgain) {
    ShopTestScene shop;
    shop.Start(500);
    SkinItem& cap = shop.Item(SkinType::Hat, 1);
    cap.Buy();
    cap.Buy();   // the buy button is hidden by now; a second purchase only selects
    EXPECT_EQ(shop.coins->numberOfCoins(), 400);
    EXPECT_EQ(shop.PlayedCount("buy"), 1);
}

// Starts with no coins, so choosing an owned skin must cost nothing. The listener reads the
// player's colour slot while the event is being delivered, which is how the test sees that the
// slots were redrawn before listeners were told.
TEST(SkinShop, SelectingAnOwnedSkinSavesRedrawsTheSlotsFirstAndMovesTheMarker) {
    GameData saved;
    saved.colorData = SkinData({true, true, true, true, true, true}, "0");
    saved.brickData = SkinData({true, true}, "0");
    ShopTestScene shop;
    shop.Start(0, saved);
    SkinManager& skins = *shop.r.skinManager;
    std::vector<std::pair<int, int>> heard;   // (selected number, the player's slot when heard)
    // The returned subscription is kept in a local so that it lives through the click below.
    Subscription heardSelections = skins.SubscribeChangeSkinEvent(
        [&](int n) {
            heard.push_back({n, skins.GetColorSkinNumber(SkinType::Color, 0)});
        },
        SkinType::Color);

    shop.OpenTab(SkinType::Color);
    ASSERT_TRUE(shop.ClickSelect(SkinType::Color, 4));
    // One entry means one notification. A redraw done after the event would leave the old slot
    // number in the second half of the pair.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_EQ(shop.Saved().colorData.skinNumber, "4");
    EXPECT_EQ(shop.Marked(SkinType::Color), (std::vector<int>{4}));
    // The opponents' colours stay clear of the player's.
    for (int slot = 1; slot < 4; ++slot) EXPECT_NE(skins.GetColorSkinNumber(SkinType::Color, slot), 4);

    // A locked skin cannot be selected.
    shop.OpenTab(SkinType::Hat);
    // Select is called on the item itself, so the refusal has to come from the item and not from a
    // hidden or blocked button.
    shop.Item(SkinType::Hat, 2).Select();
    EXPECT_EQ(shop.Saved().hatData.skinNumber, "0");
    EXPECT_EQ(shop.Marked(SkinType::Hat), (std::vector<int>{0}));
}

TEST(SkinShop, OpensOnItsFirstTabAndSwitchesTabs) {
    ShopTestScene shop;
    shop.Start(0);
    const SkinPanelManager& panels = *shop.r.panelManager;
    // Collects the index of each shown page, so two pages open at once, or none, appear as a wrong
    // list instead of passing unnoticed.
    auto openTabs = [&] {
        std::vector<int> open;
        for (std::size_t t = 0; t < panels.skinPanels.size(); ++t) {
            const SkinPanel& tab = panels.skinPanels[t];
            const bool shown = tab.panel->ActiveSelf();
            // Page, preview and the tab button's look agree.
            EXPECT_EQ(tab.skinObject->ActiveSelf(), shown) << t;
            EXPECT_EQ(tab.buttonSelectedIcon->ActiveSelf(), shown) << t;
            EXPECT_EQ(tab.buttonUnselectedIcon->ActiveSelf(), !shown) << t;
            if (shown) open.push_back(static_cast<int>(t));
        }
        return open;
    };
    EXPECT_FALSE(shop.r.shopPanel->ActiveSelf());

    shop.r.shopButton->Click();
    EXPECT_TRUE(shop.r.shopPanel->ActiveSelf());
    EXPECT_EQ(openTabs(), (std::vector<int>{0}));
    shop.r.tabButtons[2]->Click();
    EXPECT_EQ(openTabs(), (std::vector<int>{2}));
    shop.r.tabButtons[1]->Click();
    EXPECT_EQ(openTabs(), (std::vector<int>{1}));

    shop.r.closeButton->Click();
    EXPECT_FALSE(shop.r.shopPanel->ActiveSelf());
    EXPECT_EQ(openTabs(), (std::vector<int>{}));   // no preview renders behind a closed shop
    // Reopening lands on the first tab even though the second was showing when the shop closed.
    shop.r.shopButton->Click();
    EXPECT_EQ(openTabs(), (std::vector<int>{0}));
}

// First checks the wiring of all three previews: camera, raw image and texture record must refer
// to the same render texture. Then it changes the colour and the brick look and checks that the
// previewed models follow.
TEST(SkinShop, PreviewsRenderThePlayersChoiceIntoTheirOwnTexture) {
    GameData saved;
    saved.colorData = SkinData({true, true, true, true, true, true}, "0");
    saved.brickData = SkinData({true, true}, "0");
    ShopTestScene shop;
    shop.Start(0, saved);

    const RenderTextures* textures = shop.scene->GetSystem<RenderTextures>();
    ASSERT_NE(textures, nullptr);
    for (std::size_t t = 0; t < 3; ++t) {
        const Image3D& image = *shop.r.previewImages[t];
        const RenderTextureDesc* desc = textures->Find(image.renderTexture());
        ASSERT_NE(desc, nullptr) << t;
        EXPECT_EQ(desc->width, 256);
        EXPECT_EQ(desc->height, 256);
        EXPECT_EQ(desc->depthBits, 24);
        EXPECT_EQ(image.renderCamera->targetTexture, image.renderTexture());
        EXPECT_EQ(image.rawImage->renderTexture, image.renderTexture());
        EXPECT_TRUE(image.renderCamera->Object().ActiveSelf());
        // The camera sees the preview's layer only, and the preview is on it.
        EXPECT_EQ(image.renderCamera->cullingMask, 1u << shop.config.previewLayer);
        EXPECT_EQ(image.objectParent->Layer(), shop.config.previewLayer);
    }

    // The colour preview follows the player's new colour; the brick preview its new look.
    shop.OpenTab(SkinType::Color);
    shop.Step();
    shop.ClickSelect(SkinType::Color, 3);
    const SceneObject& turntable = *shop.r.previewImages[2]->objectParent;
    const ColorSelector* colour = turntable.GetComponent<ColorSelector>();
    ASSERT_NE(colour, nullptr);
    ASSERT_FALSE(colour->renderers.empty());
    // Compares material pointers: skin number 3 must use the very material that ResourcesManager
    // hands out for 3, not an equal copy.
    EXPECT_EQ(colour->renderers[0]->SharedMaterial(), ResourcesManager::GetMaterial(3));

    shop.OpenTab(SkinType::Brick);
    shop.Step();
    // Remembered before the choice and compared after 30 more steps, which gives the turntable
    // time to move visibly.
    const Quat before = shop.r.previewImages[1]->objectParent->LocalRotation();
    shop.ClickSelect(SkinType::Brick, 1);
    const SkinSelector* looks = shop.r.previewImages[1]->objectParent->GetComponent<SkinSelector>();
    ASSERT_NE(looks, nullptr);
    EXPECT_FALSE(looks->skins[0]->ActiveSelf());
    EXPECT_TRUE(looks->skins[1]->ActiveSelf());
    shop.Step(30);
    EXPECT_NE(shop.r.previewImages[1]->objectParent->LocalRotation(), before);   // the turntable turns
}

// The parent object has no child to show. The image must then fall back to its plain texture, with
// 0 standing for no render texture on the raw image, the image itself and the camera.
TEST(Image3D, WithoutAPreviewObjectShowsTheEmptyTextureAndLeavesTheCameraAlone) {
    Scene scene;
    SceneObject& cameraObject = scene.CreateObject("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    // Switched off beforehand, so the later check would notice if the image turned the camera on.
    cameraObject.SetActive(false);
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& imageObject = scene.CreateObject("Image");
    UiRawImage& raw = imageObject.AddComponent<UiRawImage>();
    Image3D& image = imageObject.AddComponent<Image3D>();
    image.renderCamera = &camera;
    image.rawImage = &raw;
    image.nullTexture = "preview/none";
    image.objectParent = &parent;
    // The references above are set before assembly finishes, and the results are checked straight
    // afterwards without a step.
    scene.FinishAssembly();

    EXPECT_EQ(raw.texture, "preview/none");
    EXPECT_EQ(raw.renderTexture, 0u);
    EXPECT_EQ(image.renderTexture(), 0u);
    EXPECT_FALSE(cameraObject.ActiveSelf());
    EXPECT_EQ(camera.targetTexture, 0u);
    const RenderTextures* textures = scene.GetSystem<RenderTextures>();
    // A scene that never created the render texture system passes too, since it cannot hold any
    // texture.
    EXPECT_TRUE(!textures || textures->All().empty());
}

}   // namespace
}   // namespace br
