#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/DelayAction.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/persistence/FileDataHandler.h"
#include "game/persistence/Settings.h"
#include "game/persistence/SoundsManager.h"
#include "game/persistence/VibrationManager.h"
#include "game/scene/UpgradeBuilder.h"
#include "game/services/AdManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"

namespace br::test {

// Stands in for a racer: subscribes to the three upgrades when created, as the brick holder,
// the player and the opponents do, and to the level load, so the order of both is kept.
class UpgradeListener : public Component {
public:
    struct Heard {
        std::string what;   // "Amount", "Speed", "Push" or "LoadLevel"
        float value = 0.0f;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;

    void OnCreate() override {
        if (UpgradeManager* upgrades = UpgradeManager::Instance())
            for (UpgradeType type : {UpgradeType::Amount, UpgradeType::Speed, UpgradeType::Push})
                _subscriptions += upgrades->SubscribeEvent(type, [this, type](float v) {
                    heard.push_back({UpgradeTypeName(type), v});
                });
        if (GameManager* game = GameManager::Instance())
            _subscriptions += game->SubscribeEvent(GameEventType::LoadLevel, [this] {
                heard.push_back({"LoadLevel", 0.0f});
            });
    }

private:
    Subscriptions _subscriptions;
};

// The upgrades with what they reach: the save (on a private data directory), the coin
// balance, the ad manager on the recording ad network, sound (with the clip "upgrade") and
// the three buttons made by the game's builder, in the game scene's order: the upgrade
// manager before the game manager.
class UpgradeTestScene {
public:
    using Table = std::vector<PriceValue>;

    UpgradeTestScene() {
        AudioBackend::Set(&audio);
        sounds.Add(AudioClip("upgrade", std::vector<float>(64, 0.1f)));
        config.amount = {{100, 0}, {200, 2}, {300, 4}};
        config.speed = {{100, 0.0f}, {200, 0.5f}, {300, 1.0f}};
        config.push = {{100, 0.0f}, {200, 1.0f}, {300, 2.0f}};
    }
    ~UpgradeTestScene() {
        scene.reset();
        AudioBackend::Set(nullptr);
    }
    UpgradeTestScene(const UpgradeTestScene&) = delete;
    UpgradeTestScene& operator=(const UpgradeTestScene&) = delete;

    // Seeds the save (when given), assembles and runs the first frame: the start-up
    // announcement, then the first level load.
    void Start(std::optional<GameData> saved = std::nullopt) {
        if (saved) handler.Save(*saved);
        Scene& s = *scene;
        dpm = &s.CreateObject("DataPersistenceManager").AddComponent<DataPersistenceManager>();
        upgrades = &UpgradeBuilder(s, config, sounds).BuildManager();
        s.CreateObject("GameManager").AddComponent<GameManager>();
        s.CreateObject("DelayAction").AddComponent<DelayAction>();
        SceneObject& soundObject = s.CreateObject("SoundsManager");
        soundObject.AddComponent<SoundsManager>().soundPlayer = &soundObject.AddComponent<AudioPlayer>();
        s.CreateObject("VibrationManager").AddComponent<VibrationManager>();
        coins = &s.CreateObject("CoinManager").AddComponent<CoinManager>();
        notEnoughCoins = &s.CreateObject("NotEnoughCoinsMessage");
        notEnoughCoins->SetActive(false);
        coins->notEnoughCoinsMessage = notEnoughCoins;
        ads = &s.CreateObject("AdManager").AddComponent<AdManager>();
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        UpgradeBuilder(s, config, sounds).BuildButtons(*upgrades, canvas, refs);
        s.CreateObject("Settings").AddComponent<Settings>();
        listener = &s.CreateObject("Racer").AddComponent<UpgradeListener>();
        s.FinishAssembly();
        scene->Tick(Time::kHeadlessFrame);
        audio.Clear();
    }

    static GameData Record(int coins, int amount = 0, int speed = 0, int push = 0) {
        GameData data;
        data.numberOfCoins = std::to_string(coins);
        data.amountUpgradeLevelNumber = std::to_string(amount);
        data.speedUpgradeLevelNumber = std::to_string(speed);
        data.pushUpgradeLevelNumber = std::to_string(push);
        return data;
    }

    UpgradeButton& Button(UpgradeType type) { return *refs.buttons[static_cast<std::size_t>(type)]; }
    bool Click(UpgradeType type) { return refs.uiButtons[static_cast<std::size_t>(type)]->Click(); }
    static bool Shown(const SceneObject* o) { return o && o->ActiveSelf(); }

    // What a button shows.
    struct Look {
        std::string level, price;
        bool ad = false, max = false, unaffordable = false;
        bool operator==(const Look&) const = default;
    };
    Look LookOf(UpgradeType type) {
        UpgradeButton& b = Button(type);
        const bool disabled = Shown(b.disableObjects.at(0));
        // The two looks never show together.
        EXPECT_NE(disabled, Shown(b.enableObjects.at(0)));
        return {b.levelText->text, b.priceText->text, Shown(b.adObject), Shown(b.maxObject), disabled};
    }

    GameData Saved() { return handler.Load().value_or(GameData{}); }
    int UpgradeSounds() const {
        int n = 0;
        for (const PlayedSound& p : audio.Played()) n += p.clip == "upgrade" ? 1 : 0;
        return n;
    }

    RecordingServices services;
    TempDir dir;
    DataDirOverride dataDir{dir.Path()};
    FileDataHandler<GameData> handler{dir.Path(), "data.json"};
    SilentAudioBackend audio;
    AudioLibrary sounds;
    UpgradeConfig config;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    DataPersistenceManager* dpm = nullptr;
    UpgradeManager* upgrades = nullptr;
    CoinManager* coins = nullptr;
    AdManager* ads = nullptr;
    SceneObject* notEnoughCoins = nullptr;
    UpgradeListener* listener = nullptr;
    UpgradeRefs refs;
};

}   // namespace br::test
