/*
 * Runs a small state machine once a frame that taps chests, buys an upgrade and picks a skin
 * between races. Act decides what to do and sets _busy, and HoldPlayButton then copies that flag
 * to the play button in the same frame. An open chest panel takes precedence over a shop visit,
 * whose steps advance by one per reaction time. Separately, coin and level-load events fill the
 * ledger, in which the last entry of _paidPerVisit collects the coins of the current level visit.
 */
#include "game/bot/AutoplayShopper.h"

#include <algorithm>

#include "game/appearance/SkinItem.h"
#include "game/economy/ChanceChest.h"
#include "game/economy/ChestKeyManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PanelManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Services.h"
#include "platform/ui/UiButton.h"

namespace br {

namespace {

const char* kSkinTypeNames[] = {"Hat", "Brick", "Color"};

bool Clickable(const UiButton* button) { return button && button->CanBeClicked(); }

}   // namespace

void AutoplayShopper::OnCreate() {
    if (CoinManager* coins = CoinManager::Instance()) {
        _startCoins = _lastBalance = coins->numberOfCoins();
        _coinId = coins->SubscribeChangeCoinEvent([this] {
            const CoinManager* c = CoinManager::Instance();
            const int balance = c ? c->numberOfCoins() : _lastBalance;
            // Only rises count as pay. With a balance going 100, 60, 75, the drop adds nothing and
            // the rise adds 15, because _lastBalance follows the balance down as well.
            if (balance > _lastBalance) {
                // A rise can arrive before any level load has added an entry, and back() needs one
                // to exist.
                if (_paidPerVisit.empty()) _paidPerVisit.push_back(0);
                _paidPerVisit.back() += balance - _lastBalance;
            }
            _lastBalance = balance;
        });
    }
    if (GameManager* game = GameManager::Instance()) {
        _loadId = game->SubscribeEvent(GameEventType::LoadLevel, [this] {
            // _visit starts at -1, so the first load becomes visit 0.
            ++_visit;
            _paidPerVisit.push_back(0);
        });
    }
}

// Both handlers capture this, so they must not outlive the component.
void AutoplayShopper::OnDestroy() {
    _coinId.Release();
    _loadId.Release();
}

bool AutoplayShopper::ChestPanelOpen() const { return chanceChestPanel && chanceChestPanel->ActiveInHierarchy(); }

bool AutoplayShopper::OnHome() const {
    // An ad covering the screen hides home: a visit waits for it to close.
    if (Services::Ads().IsShowing()) return false;
    // A play time of zero or more rules home out, even while the home panel is still the current
    // one.
    return levelManager && panelManager && panelManager->currentPanel() == panelManager->homePanel &&
        levelManager->charactersReady() && levelManager->race().playTime < 0.0;
}

void AutoplayShopper::OnFrame(float dt) {
    Act(dt);
    HoldPlayButton();
}

void AutoplayShopper::HoldPlayButton() {
    // The button is written only when _busy changes, so a value set elsewhere in the meantime is
    // not overwritten every frame.
    if (!playButton || _busy == _holding) return;
    _holding = _busy;
    playButton->interactable = !_busy;
}

void AutoplayShopper::Act(float dt) {
    // Game time, as the bot reacts: while an ad covers the game nothing can be pressed.
    if (_wait > 0.0f) {
        // _busy keeps its value during the wait, so a held play button stays held between two
        // presses.
        _wait -= dt;
        return;
    }
    if (ChestPanelOpen()) {
        _busy = true;
        TapChests();
        _wait = kReactionSeconds;
        return;
    }
    if (_step == Step::None) {
        // Home lasts many frames, and comparing visit numbers makes it count once per level load.
        // Both numbers start at -1, so nothing is counted before the first load.
        if (!OnHome() || _shoppedVisit == _visit) {
            _busy = false;
            return;
        }
        _shoppedVisit = _visit;
        if (++_homeVisits % kShopEvery != 0) {
            _busy = false;
            return;
        }
        _busy = true;
        _step = Step::Upgrade;
        // The tab moves on with each shop visit: home visits 3, 6 and 9 give tabs 1, 2 and 0.
        _tab = (_homeVisits / kShopEvery) % 3;
    }
    if (!OnHome()) {
        // The screen changed under the visit (a level skipped, say): leave the shop as it is.
        if (shopPanel && shopPanel->ActiveSelf() && shopCloseButton) shopCloseButton->Click();
        _step = Step::None;
        _busy = false;
        return;
    }
    Shop();
    _wait = kReactionSeconds;
}

void AutoplayShopper::TapChests() {
    const ChestKeyManager* keys = ChestKeyManager::Instance();
    if (keys && keys->numberOfKey() > 0) {
        // An opened chest keeps its button; a tap on it gives nothing more.
        for (std::size_t i = 0; i < chestButtons.size() && i < chests.size(); ++i)
            if (chests[i] && !chests[i]->chestHasOpened() && Clickable(chestButtons[i])) {
                chestButtons[i]->Click();
                ++_chestsOpened;
                // One chest per call, so the next tap comes a reaction time later.
                return;
            }
    }
    // No key left (the ad that would refill them is not taken), or no chest left to open.
    if (Clickable(chestLoseItButton)) chestLoseItButton->Click();
}

// Performs one step and sets the next. Steps run in the order Upgrade, OpenShop, Tab, Pick, Close,
// and a purchase or pick that fails does not stop the sequence.
void AutoplayShopper::Shop() {
    switch (_step) {
    case Step::Upgrade:
        BuyUpgrade();
        _step = Step::OpenShop;
        break;
    // If the shop button does not take the click, the visit ends here, as there is no shop to
    // close.
    case Step::OpenShop: _step = shopButton && shopButton->Click() ? Step::Tab : Step::None; break;
    case Step::Tab:
        if (UiButton* tab = shopTabButtons[static_cast<std::size_t>(_tab)]) tab->Click();
        _step = Step::Pick;
        break;
    case Step::Pick:
        PickSkin();
        _step = Step::Close;
        break;
    case Step::Close:
        if (shopCloseButton) shopCloseButton->Click();
        _step = Step::None;
        break;
    case Step::None: break;
    }
    // Clearing the flag here frees the play button in this same frame, without waiting for the
    // next Act.
    if (_step == Step::None) _busy = false;
}

bool AutoplayShopper::BuyUpgrade() {
    const CoinManager* coins = CoinManager::Instance();
    if (!upgradeManager || !coins) return false;
    const int balance = coins->numberOfCoins();
    int best = -1;
    for (int i = 0; i < 3; ++i) {
        const UpgradeData& data = upgradeManager->Data(static_cast<UpgradeType>(i));
        if (data.isMax() || data.price() > balance || !Clickable(upgradeButtons[static_cast<std::size_t>(i)])) continue;
        // The strict comparison keeps the earlier upgrade on a tie: affordable prices of 50, 30
        // and 30 choose index 1.
        if (best < 0 || data.price() < upgradeManager->Data(static_cast<UpgradeType>(best)).price()) best = i;
    }
    if (best < 0) return false;
    UpgradeData& data = upgradeManager->Data(static_cast<UpgradeType>(best));
    // Price and level are read before the click, since data is a reference and the purchase may
    // change what it reports.
    const int price = data.price();
    const int level = data.LevelNumber();
    upgradeButtons[static_cast<std::size_t>(best)]->Click();
    // The click alone proves nothing; the purchase enters the ledger only if the level rose by
    // exactly one.
    if (data.LevelNumber() != level + 1) return false;
    _spent += price;
    _purchases.push_back({_visit, std::string(UpgradeTypeName(data.upgradeType)) + " upgrade", price});
    return true;
}

bool AutoplayShopper::PickSkin() {
    const auto t = static_cast<std::size_t>(_tab);
    // Holds indices rather than items, because the same index selects the matching button in
    // selectButtons.
    std::vector<std::size_t> owned;
    for (std::size_t i = 0; i < skinItems[t].size(); ++i)
        if (skinItems[t][i] && !skinItems[t][i]->IsLocked() && i < selectButtons[t].size()) owned.push_back(i);
    if (owned.empty()) return false;
    // Rotates through the owned skins by shop visit: at home visit 6 with items 0, 2 and 5 owned,
    // 2 % 3 selects item 5.
    const std::size_t pick = owned[static_cast<std::size_t>(_homeVisits / kShopEvery) % owned.size()];
    if (!selectButtons[t][pick]->Click()) return false;
    _skinPicks.push_back({_visit, kSkinTypeNames[t], static_cast<int>(pick)});
    return true;
}

}   // namespace br
