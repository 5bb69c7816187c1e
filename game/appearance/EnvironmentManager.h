#pragma once
#include <functional>

#include "game/flow/Singleton.h"
#include "platform/core/EventList.h"
#include "platform/scene/Ref.h"

namespace br {

class GameManager;

// Picks the ground look (materials, decorations) from the level number: one ground number
// per ten levels, repeating after the last layout. Announces the ground of every level load.
class EnvironmentManager : public Singleton<EnvironmentManager> {
public:
    using Listener = std::function<void(int groundNumber)>;

    static constexpr int kLevelsPerGround = 10;

    // Ground of the current level number.
    int groundNumber() const;
    // Ground of the group of ten levels after the current one.
    int nextGroundNumber() const;

    SubscriptionId SubscribeOnChangeEnvironmentEvent(Listener listener);
    void UnsubscribeOnChangeEnvironmentEvent(SubscriptionId id);

    // Levels beyond the layout count wrap into 1..numberOfLevels first.
    static int GetGroundNumber(int levelNumber, int numberOfLevels);

    void OnCreate() override;
    void OnDestroy() override;

private:
    EventList<int> _onChangeEnvironment;
    Ref<GameManager> _gameManager;   // where the level-load listener lives
    SubscriptionId _loadLevelSubscription = 0;
};

} // namespace br
