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
        if (_depth > 0 && _entries.size() == _entries.capacity()) {
            // A raise is calling a listener in place: the full list is copied into a larger
            // one and the old storage is kept until every raise has ended.
            std::vector<Entry> larger;
            larger.reserve(_entries.capacity() * 2 + 4);
            larger = _entries;
            _retired.push_back(std::move(_entries));
            _entries = std::move(larger);
        }
        _entries.push_back({id, std::move(listener), true, 0});
        return id;
    }

    // Room for this many listeners, so subscribing up to that many later allocates no list.
    void Reserve(std::size_t count) {
        if (_depth == 0) _entries.reserve(count);
    }

    void Unsubscribe(SubscriptionId id) {
        for (Entry& e : _entries) {
            if (e.id == id && e.live) {
                e.live = false;
                e.removedDuring = _raiseSerial;
                _dirty = true;
                break;
            }
        }
        if (_depth == 0) Compact();
    }

    // Subscriptions made by a listener land beyond the count taken at the start, so they
    // wait for the next raise; a listener removed meanwhile is still called by every raise
    // that had begun before its removal.
    void Invoke(Args... args) {
        const std::size_t count = _entries.size();
        const std::uint64_t serial = ++_raiseSerial;
        ++_depth;
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].live && _entries[i].removedDuring < serial) continue;
            // Called where it lies, no copy: a subscription made meanwhile never moves it.
            _entries[i].fn(args...);
        }
        --_depth;
        if (_depth == 0) {
            _retired.clear();
            Compact();
        }
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& e : _entries) n += e.live ? 1 : 0;
        return n;
    }
    void Clear() {
        for (Entry& e : _entries) {
            if (e.live) e.removedDuring = _raiseSerial;
            e.live = false;
        }
        _dirty = true;
        if (_depth == 0) Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Listener fn;
        bool live;
        std::uint64_t removedDuring;   // the latest raise begun when it was removed
    };
    void Compact() {
        if (!_dirty) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.live; });
        _dirty = false;
    }

    std::vector<Entry> _entries;
    std::vector<std::vector<Entry>> _retired;   // storage outgrown during a raise
    SubscriptionId _lastId = 0;
    std::uint64_t _raiseSerial = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace br
