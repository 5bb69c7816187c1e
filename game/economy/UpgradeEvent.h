#pragma once
#include <functional>
#include <map>

#include "game/economy/UpgradeType.h"
#include "platform/core/EventList.h"

namespace br {

// One listener list per upgrade type, made at the type's first subscription; listeners get
// the upgrade's new value.
class UpgradeEvent {
public:
    using Listener = std::function<void(float)>;

    Subscription SubscribeEvent(UpgradeType eventType, Listener listener) {
        return _gameEventDictionary[eventType].Subscribe(std::move(listener));
    }
    void UnsubscribeEvent(UpgradeType eventType, Subscription& subscription) {
        (void)eventType;
        subscription.Release();
    }
    void InvokeEvent(UpgradeType eventType, float value) {
        if (auto it = _gameEventDictionary.find(eventType); it != _gameEventDictionary.end()) it->second.Invoke(value);
    }

private:
    // std::map keeps each list at its address while a listener subscribes to a new type.
    std::map<UpgradeType, EventList<float>> _gameEventDictionary;
};

}   // namespace br
