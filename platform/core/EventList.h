#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace br {

using SubscriptionId = std::uint32_t;

// An ordered list of listeners. A raise calls the listeners that were subscribed when it
// began, in subscription order; subscribing the same function twice calls it twice.
template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;

    SubscriptionId Subscribe(Listener listener) {
        SubscriptionId id = ++_lastId;
        _entries.push_back({id, std::move(listener), true});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        for (Entry& e : _entries) {
            if (e.id == id && e.live) {
                e.live = false;
                _dirty = true;
                break;
            }
        }
        if (_depth == 0) Compact();
    }

    // Later subscriptions made by a listener have index >= the count taken at the start,
    // so they wait for the next raise; removals made meanwhile are skipped.
    void Invoke(Args... args) {
        const std::size_t count = _entries.size();
        ++_depth;
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].live) continue;
            // Copy: the listener may subscribe, which can move the vector's storage.
            Listener fn = _entries[i].fn;
            fn(args...);
        }
        --_depth;
        if (_depth == 0) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : _entries) n += e.live ? 1 : 0;
        return n;
    }
    void Clear() {
        for (Entry& e : _entries) e.live = false;
        _dirty = true;
        if (_depth == 0) Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Listener fn;
        bool live;
    };
    void Compact() {
        if (!_dirty) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.live; });
        _dirty = false;
    }

    std::vector<Entry> _entries;
    SubscriptionId _lastId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace br
