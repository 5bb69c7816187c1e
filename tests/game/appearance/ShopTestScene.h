/*
 * Gives the shop tests a running game scene with a small, fixed catalogue and short helpers for
 * pressing its buttons and reading its items. The constructor fills the catalogue and hands it to
 * the scene options, Start writes the save and builds the scene, and the helpers work on the
 * references that Start collects. None of them may be used before Start.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/appearance/Image3D.h"
#include "game/appearance/SkinItem.h"
#include "game/appearance/SkinManager.h"
#include "game/appearance/SkinPanelManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/SkinShopBuilder.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"

namespace br::test {

// The skin shop in the real game scene (GameSceneFixture), its catalogues' prices the test's
// (set before Start), on its own data directory.
class ShopTestScene : public GameSceneFixture {
public:
    ShopTestScene() {
        catalogues.hats = {{"None", 0, ""}, {"Cap", 100, ""}, {"Crown", 700, ""}};
        catalogues.bricks = {{"Classic", 0, ""}, {"Gem", 100, ""}};
        // Colour 0 is free and the other five cost 100 each.
        for (int i = 0; i < 6; ++i)
            catalogues.colors.push_back({"C" + std::to_string(i), i == 0 ? 0 : 100, "Colors/" + std::to_string(i)});
        options.seed = 7;
        // The options keep a pointer to this object's own catalogue, so a test may still change
        // prices until Start is called.
        options.skins = &catalogues;
    }

    // The coin count replaces whatever balance the given record carries; without a record, a
    // default one is used.
    void Start(int coinsSaved, std::optional<GameData> saved = std::nullopt) {
        GameData record = saved.value_or(GameData{});
        record.numberOfCoins = std::to_string(coinsSaved);
        Save(record);
        // The base class must be named here, because this Start hides the inherited one.
        const GameSceneRefs& refs = GameSceneFixture::Start().Refs();
        scene = &GetScene();
        dpm = refs.dataPersistenceManager;
        notEnoughCoins = refs.economy.notEnoughCoinsMessage;
        r = refs.shop;
        Step();
        // Sounds from starting up are dropped, so counts in a test begin at zero.
        audio.Clear();
    }

    SkinItem& Item(SkinType type, int i) {
        return *r.items[static_cast<std::size_t>(type)].at(static_cast<std::size_t>(i));
    }
    // Opens the shop on the tab of `type`, as the player would.
    void OpenTab(SkinType type) {
        // The shop button lies under the open shop.
        if (!r.shopPanel->ActiveInHierarchy()) {
            // A failed assertion here leaves only this helper; the calling test carries on.
            ASSERT_TRUE(r.shopButton->Click());
        }
        ASSERT_TRUE(r.tabButtons[static_cast<std::size_t>(type)]->Click());
    }
    bool ClickBuy(SkinType type, int i) {
        return r.buyButtons[static_cast<std::size_t>(type)].at(static_cast<std::size_t>(i))->Click();
    }
    bool ClickSelect(SkinType type, int i) {
        return r.selectButtons[static_cast<std::size_t>(type)].at(static_cast<std::size_t>(i))->Click();
    }
    // The items of a type whose marker is shown.
    std::vector<int> Marked(SkinType type) {
        std::vector<int> out;
        const auto& items = r.items[static_cast<std::size_t>(type)];
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->selectedObject->ActiveSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Exactly one of the two objects must be showing; both or neither fails the test, whatever is
    // returned.
    static bool LooksLocked(const SkinItem& item) {
        EXPECT_NE(item.lockObject->ActiveSelf(), item.unlockObject->ActiveSelf());
        return item.lockObject->ActiveSelf();
    }

    SkinCatalogueConfig catalogues;
    // What the scene read from shop.json.
    const SkinShopConfig config = SkinShopConfig::Load(Paths::AssetDirectory() / "config");
    // These stay null until Start fills them.
    Scene* scene = nullptr;
    DataPersistenceManager* dpm = nullptr;
    SceneObject* notEnoughCoins = nullptr;
    SkinShopRefs r;
};

}   // namespace br::test
