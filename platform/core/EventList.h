#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace br {

using SubscriptionId = std::uint32_t;

class EventListBase;

// Owns one listener's place in an event list: releasing it, moving over it or destroying it
// unsubscribes. Held by the subscriber (a component keeps it as a field), so a listener
// never outlives what it calls. Safe in either order: a list that goes first leaves its
// subscriptions empty.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { TakeOver(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Release();
            TakeOver(other);
        }
        return *this;
    }
    ~Subscription() { Release(); }

    // Unsubscribes now; a raise already running still calls the listener.
    void Release();
    bool Connected() const { return _list != nullptr; }

private:
    friend class EventListBase;
    void TakeOver(Subscription& other) noexcept;

    EventListBase* _list = nullptr;
    SubscriptionId _id = 0;
    Subscription* _prev = nullptr;   // the list's chain of its live subscriptions
    Subscription* _next = nullptr;
};

// A component's several subscriptions, released together.
class Subscriptions {
public:
    void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
    Subscriptions& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }
    void Reserve(std::size_t count) { _items.reserve(count); }
    void Clear() { _items.clear(); }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
};

// What every event list shares: the chain of the subscriptions it handed out, so the list
// and its subscriptions can go in either order.
class EventListBase {
public:
    EventListBase(const EventListBase&) = delete;
    EventListBase& operator=(const EventListBase&) = delete;

protected:
    EventListBase() = default;
    // A list that moves takes its subscriptions along.
    EventListBase(EventListBase&& other) noexcept : _connections(other._connections) {
        other._connections = nullptr;
        for (Subscription* s = _connections; s; s = s->_next) s->_list = this;
    }
    ~EventListBase() {
        for (Subscription* s = _connections; s;) {
            Subscription* next = s->_next;
            s->_list = nullptr;
            s->_prev = s->_next = nullptr;
            s = next;
        }
    }

    Subscription Connect(SubscriptionId id) {
        Subscription s;
        s._list = this;
        s._id = id;
        s._next = _connections;
        if (_connections) _connections->_prev = &s;
        _connections = &s;
        // Returned by value: the move relinks the chain to the caller's object.
        return s;
    }
    virtual void Remove(SubscriptionId id) = 0;

private:
    friend class Subscription;
    void Unlink(Subscription& s) {
        if (s._prev)
            s._prev->_next = s._next;
        else
            _connections = s._next;
        if (s._next) s._next->_prev = s._prev;
        s._prev = s._next = nullptr;
    }
    void Relink(Subscription& from, Subscription& to) {
        to._prev = from._prev;
        to._next = from._next;
        if (to._prev)
            to._prev->_next = &to;
        else
            _connections = &to;
        if (to._next) to._next->_prev = &to;
        from._prev = from._next = nullptr;
    }

    Subscription* _connections = nullptr;
};

inline void Subscription::Release() {
    if (!_list) return;
    EventListBase* list = _list;
    _list = nullptr;
    list->Unlink(*this);
    list->Remove(_id);
}

inline void Subscription::TakeOver(Subscription& other) noexcept {
    _list = other._list;
    _id = other._id;
    if (_list) _list->Relink(other, *this);
    other._list = nullptr;
}

// An ordered list of listeners. A raise calls the listeners that were subscribed when it
// began, in subscription order; subscribing the same function twice calls it twice.
template <class... Args> class EventList : public EventListBase {
public:
    using Listener = std::function<void(Args...)>;

    EventList() = default;
    EventList(EventList&&) noexcept = default;
    ~EventList() = default;

    // The listener stays as long as the returned subscription is held.
    Subscription Subscribe(Listener listener) {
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
        return Connect(id);
    }

    // Room for this many listeners, so subscribing up to that many later allocates no list.
    void Reserve(std::size_t count) {
        if (_depth == 0) _entries.reserve(count);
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

private:
    struct Entry {
        SubscriptionId id;
        Listener fn;
        bool live;
        std::uint64_t removedDuring;   // the latest raise begun when it was removed
    };
    // Entries stay in id order (ids grow, compaction keeps the order), so a removal finds its
    // entry by halving; removed entries are swept out once they are half the list, so a scene
    // dropping thousands of listeners at once does not sweep the list for each.
    void Remove(SubscriptionId id) override {
        auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                                   [](const Entry& e, SubscriptionId key) { return e.id < key; });
        if (it != _entries.end() && it->id == id && it->live) {
            it->live = false;
            it->removedDuring = _raiseSerial;
            // A listener may be removing itself while it runs; only outside a raise can it go.
            if (_depth == 0) it->fn = nullptr;
            ++_dead;
        }
        if (_depth == 0 && _dead * 2 > _entries.size()) Compact();
    }
    void Compact() {
        if (_dead == 0) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.live; });
        _dead = 0;
    }

    std::vector<Entry> _entries;
    std::vector<std::vector<Entry>> _retired;   // storage outgrown during a raise
    SubscriptionId _lastId = 0;
    std::uint64_t _raiseSerial = 0;
    int _depth = 0;
    std::size_t _dead = 0;   // removed entries not yet swept out
};

}   // namespace br
