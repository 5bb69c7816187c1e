#pragma once
#include <span>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace br {

class LeaderboardItem;
class SkinManager;

// The race's on-screen order: one row per racer (index = colour slot), children of one
// layout parent that places them by sibling order. The race ranks; this shows it.
class LeaderboardManager : public Component {
public:
    std::vector<LeaderboardItem*> leaderboardItems;   // set by the assembly: index = colour slot

    // `players`: colour slots best first; `deads`: their dead flags in the same order.
    // Slots without a row are skipped.
    void Set(std::span<const int> players, std::span<const bool> deads);

    void OnStart() override;
    void OnDestroy() override;

private:
    void Init();

    Subscriptions _subscriptions;
};

}   // namespace br
