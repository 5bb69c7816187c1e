#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/persistence/DataPersistenceManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/services/AdManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "tests/support/GameSceneFixture.h"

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

// The upgrades in the real game scene (GameSceneFixture) with the recording services, their
// tables from `config` (set it before Start), and a listener standing in for one more racer,
// made after the assembly.
class UpgradeTestScene : public GameSceneFixture {
public:
    using Table = std::vector<PriceValue>;

    UpgradeTestScene() {
        config.amount = {{100, 0}, {200, 2}, {300, 4}};
        config.speed = {{100, 0.0f}, {200, 0.5f}, {300, 1.0f}};
        config.push = {{100, 0.0f}, {200, 1.0f}, {300, 2.0f}};
    }

    // Seeds the save (when given), assembles and runs the first frame: the start-up
    // announcement, then the first level load.
    void Start(std::optional<GameData> saved = std::nullopt) {
        if (saved) Save(*saved);
        const GameSceneRefs& r = Assemble().Refs();
        // The tables are the manager's editor fields, read when it is created.
        upgrades->amountData.priceValue = config.amount;
        upgrades->speedData.priceValue = config.speed;
        upgrades->pushData.priceValue = config.push;
        dpm = r.dataPersistenceManager;
        notEnoughCoins = r.economy.notEnoughCoinsMessage;
        ads = r.services.adManager;
        refs = r.upgrades;
        scene = &GetScene();
        listener = &scene->CreateObject("Racer").AddComponent<UpgradeListener>();
        GameSceneFixture::Start();
        Step();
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

    RecordingServices& services = RecordServices();
    UpgradeConfig config;
    Scene* scene = nullptr;
    DataPersistenceManager* dpm = nullptr;
    AdManager* ads = nullptr;
    SceneObject* notEnoughCoins = nullptr;
    UpgradeListener* listener = nullptr;
    UpgradeRefs refs;
};

}   // namespace br::test
