#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/EventList.h"

namespace br {

enum class GameEventType : std::int32_t {
    Reset = 0,
    LoadLevel = 1,
    PlayGame = 2,
    GameOver = 3,
    LevelWon = 4,
    LevelWonPanel = 5,
};

// The game-wide bus: one listener list per event type, created on the type's first
// subscription. A raise calls the listeners subscribed when it began, in subscription order.
class GameEvent {
public:
    using Listener = std::function<void()>;

    // The listener stays while the subscription is held (listeners are not comparable).
    Subscription SubscribeEvent(GameEventType eventType, Listener listener);
    // Releases the subscription (which may be of any type's list, or empty).
    void UnsubscribeEvent(GameEventType eventType, Subscription& subscription);
    void InvokeEvent(GameEventType eventType);

    // Live listeners of a type; 0 when it has no list.
    std::size_t ListenerCount(GameEventType eventType) const;

private:
    // std::map keeps every list at its address while a listener subscribes to a new type.
    std::map<GameEventType, EventList<>> _gameEventDictionary;
};

}   // namespace br
