/*
 * Keeps listeners in one list per event type; subscribing creates the list, and raising walks it.
 */
#include "game/flow/GameEvent.h"

namespace br {

Subscription GameEvent::SubscribeEvent(GameEventType eventType, Listener listener) {
    return _gameEventDictionary[eventType].Subscribe(std::move(listener));
}

void GameEvent::UnsubscribeEvent(GameEventType eventType, Subscription& subscription) {
    (void)eventType;
    subscription.Release();
}

void GameEvent::InvokeEvent(GameEventType eventType) {
    // Looked up with find, since operator[] would add an empty list for a type nobody has
    // subscribed to.
    auto it = _gameEventDictionary.find(eventType);
    if (it != _gameEventDictionary.end()) it->second.Invoke();
}

std::size_t GameEvent::ListenerCount(GameEventType eventType) const {
    auto it = _gameEventDictionary.find(eventType);
    return it == _gameEventDictionary.end() ? 0 : it->second.Count();
}

}   // namespace br
