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
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/scene/SkinShopBuilder.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/TempDir.h"

namespace br::test {

// The skin shop as the game builds it, with what it reaches: the save on a private data
// directory, the coin balance with its not-enough-coins message, and sound (the clip "buy"
// recorded). The catalogues' prices are the test's.
class ShopTestScene {
public:
    ShopTestScene() {
        AudioBackend::Set(&audio);
        sounds.Add(AudioClip("buy", std::vector<float>(64, 0.1f)));
        catalogues.hats = {{"None", 0, ""}, {"Cap", 100, ""}, {"Crown", 700, ""}};
        catalogues.bricks = {{"Classic", 0, ""}, {"Gem", 100, ""}};
        for (int i = 0; i < 6; ++i)
            catalogues.colors.push_back({"C" + std::to_string(i), i == 0 ? 0 : 100, "Colors/" + std::to_string(i)});
    }
    ~ShopTestScene() {
        scene.reset();
        AudioBackend::Set(nullptr);
    }
    ShopTestScene(const ShopTestScene&) = delete;
    ShopTestScene& operator=(const ShopTestScene&) = delete;

    void Start(int coinsSaved, std::optional<GameData> saved = std::nullopt) {
        GameData record = saved.value_or(GameData{});
        record.numberOfCoins = std::to_string(coinsSaved);
        handler.Save(record);
        Random::Seed(7);
        Scene& s = *scene;
        dpm = &s.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        s.CreateObject("GameManager").AddComponent<GameManager>();
        SceneObject& soundObject = s.CreateObject("SoundsManager");
        soundObject.AddComponent<SoundsManager>().soundPlayer = &soundObject.AddComponent<AudioPlayer>();
        SkinManager& manager = SkinShopBuilder::BuildGameSkinManager(s);
        coins = &s.CreateObject("CoinManager").AddComponent<CoinManager>();
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        notEnoughCoins = &s.CreateObject("NotEnoughCoinsMessage", &canvas);
        notEnoughCoins->SetActive(false);
        coins->notEnoughCoinsMessage = notEnoughCoins;
        SkinShopBuilder(s, catalogues, config, sounds).BuildShop(manager, canvas, canvas, r);
        s.CreateObject("Settings").AddComponent<Settings>();
        s.FinishAssembly();
        Step();
        audio.Clear();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene->Tick(Time::kHeadlessFrame);
    }

    SkinItem& Item(SkinType type, int i) {
        return *r.items[static_cast<std::size_t>(type)].at(static_cast<std::size_t>(i));
    }
    // Opens the shop on the tab of `type`, as the player would.
    void OpenTab(SkinType type) {
        // The shop button lies under the open shop.
        if (!r.shopPanel->ActiveInHierarchy()) {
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
    static bool LooksLocked(const SkinItem& item) {
        EXPECT_NE(item.lockObject->ActiveSelf(), item.unlockObject->ActiveSelf());
        return item.lockObject->ActiveSelf();
    }
    GameData Saved() { return handler.Load().value_or(GameData{}); }
    int BuySounds() const {
        int n = 0;
        for (const PlayedSound& p : audio.Played()) n += p.clip == "buy" ? 1 : 0;
        return n;
    }

    TempDir dir;
    DataDirOverride dataDir{dir.Path()};
    FileDataHandler<GameData> handler{dir.Path(), "data.json"};
    SilentAudioBackend audio;
    AudioLibrary sounds;
    SkinCatalogueConfig catalogues;
    SkinShopConfig config;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    DataPersistenceManager* dpm = nullptr;
    CoinManager* coins = nullptr;
    SceneObject* notEnoughCoins = nullptr;
    SkinShopRefs r;
};

}   // namespace br::test
