/*
 * Passes the race's ranking on to the rows, which are found by colour slot and reordered as
 * siblings to match it. Rows are set up again on each level load and colour skin change.
 */
#include "game/flow/LeaderboardManager.h"

#include "game/appearance/SkinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LeaderboardItem.h"
#include "platform/scene/SceneObject.h"

namespace br {

void LeaderboardManager::OnStart() {
    Init();
    if (GameManager* gm = GameManager::Instance())
        _subscriptions += gm->SubscribeEvent(GameEventType::LoadLevel, [this] { Init(); });
    if (SkinManager* skins = SkinManager::Instance())
        _subscriptions += skins->SubscribeChangeSkinEvent([this](int) { Init(); }, SkinType::Color);
}

void LeaderboardManager::OnDestroy() { _subscriptions.Clear(); }

void LeaderboardManager::Init() {
    for (std::size_t i = 0; i < leaderboardItems.size(); ++i)
        if (leaderboardItems[i]) leaderboardItems[i]->Init(static_cast<int>(i));
}

void LeaderboardManager::Set(std::span<const int> players, std::span<const bool> deads) {
    const std::size_t n = std::min(players.size(), leaderboardItems.size());
    for (std::size_t r = 0; r < n; ++r) {
        const int slot = players[r];
        // A skipped slot still uses up its rank: the loop index gives the number.
        if (slot < 0 || static_cast<std::size_t>(slot) >= leaderboardItems.size()) continue;
        LeaderboardItem* item = leaderboardItems[static_cast<std::size_t>(slot)];
        if (!item) continue;
        item->Set(static_cast<int>(r) + 1, r < deads.size() && deads[r]);
        // For players {2, 0}, row 2 shows "1." as sibling 0 and row 0 shows "2." as sibling 1.
        item->Object().SetSiblingIndex(static_cast<int>(r));
    }
}

}   // namespace br
