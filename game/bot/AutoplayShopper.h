#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"

namespace br {

class ChanceChest;
class ChestKeyManager;
class CoinManager;
class LevelManager;
class PanelManager;
class SceneObject;
class SkinItem;
class UiButton;
class UpgradeManager;

// The autoplay bot's life between races, kept apart from its racing: on the chance chest
// panel it taps chests until the keys run out and then leaves; on the home screen it now and
// then buys the cheapest upgrade it can pay for with coins and picks a skin it owns in the
// shop, pressing the buttons a player would, one each reaction time. Meanwhile the play button
// cannot be pressed, as a panel over it would keep a finger off it, so the bot waits. It also
// keeps the run's coin ledger: what each level visit paid and what it spent.
class AutoplayShopper : public Component {
public:
    static constexpr float kReactionSeconds = 0.5f;
    // Every how many home screens the shop is visited.
    static constexpr int kShopEvery = 3;

    LevelManager* levelManager = nullptr;
    PanelManager* panelManager = nullptr;
    UiButton* playButton = nullptr;   // held while busy
    UpgradeManager* upgradeManager = nullptr;
    std::array<UiButton*, 3> upgradeButtons{};   // Amount, Speed, Push
    UiButton* shopButton = nullptr;
    UiButton* shopCloseButton = nullptr;
    SceneObject* shopPanel = nullptr;
    std::array<UiButton*, 3> shopTabButtons{};         // by skin type
    std::array<std::vector<SkinItem*>, 3> skinItems;   // by skin type
    std::array<std::vector<UiButton*>, 3> selectButtons;
    SceneObject* chanceChestPanel = nullptr;
    std::vector<ChanceChest*> chests;
    std::vector<UiButton*> chestButtons;   // chest i's tap button
    UiButton* chestLoseItButton = nullptr;

    struct Purchase {
        int visit = 0;      // the level visit (0 = the first level load)
        std::string item;   // "Amount upgrade", ...
        int price = 0;
    };
    struct SkinPick {
        int visit = 0;
        std::string type;   // "Hat", "Brick", "Color"
        int skinNumber = 0;
    };

    // While true the play button is held.
    bool Busy() const { return _busy; }

    // The ledger: the balance at the start, the coins each level visit paid (every rise of
    // the balance), and what the purchases cost by their shown price.
    int startCoins() const { return _startCoins; }
    const std::vector<int>& paidPerVisit() const { return _paidPerVisit; }
    int spent() const { return _spent; }
    const std::vector<Purchase>& purchases() const { return _purchases; }
    const std::vector<SkinPick>& skinPicks() const { return _skinPicks; }
    int chestsOpened() const { return _chestsOpened; }

    void OnCreate() override;
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    enum class Step { None, Upgrade, OpenShop, Tab, Pick, Close };

    void Act(float dt);
    void HoldPlayButton();
    bool ChestPanelOpen() const;
    void TapChests();
    bool OnHome() const;
    void Shop();
    bool BuyUpgrade();
    bool PickSkin();

    int _visit = -1;
    int _shoppedVisit = -1;
    int _homeVisits = 0;
    bool _busy = false;
    bool _holding = false;
    float _wait = 0.0f;
    Step _step = Step::None;
    int _tab = 0;

    int _startCoins = 0;
    int _lastBalance = 0;
    std::vector<int> _paidPerVisit;
    int _spent = 0;
    std::vector<Purchase> _purchases;
    std::vector<SkinPick> _skinPicks;
    int _chestsOpened = 0;

    Subscription _coinId, _loadId;
};

}   // namespace br
