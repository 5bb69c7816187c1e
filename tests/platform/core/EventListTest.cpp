#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventList.h"

namespace br {
namespace {

TEST(EventList, ListenersRunInSubscriptionOrderAndTwiceSubscribedRunsTwice) {
    EventList<int> list;
    std::vector<std::string> calls;
    auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    Subscriptions held;
    held += list.Subscribe(a);
    held += list.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    held += list.Subscribe(a);
    list.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "a7"}));
}

// Removed entries wait in the list until they are half of it: the raises in between must skip
// them, the survivors keep their order, and a removed listener lets go of what it holds.
TEST(EventList, ManyRemovalsInAnyOrderLeaveTheSurvivorsCalledInOrder) {
    struct Case {
        const char* name;
        std::vector<int> removed;   // of listeners 0..9, in this order
    };
    const Case cases[] = {
        {"none", {}},
        {"the first few", {0, 1, 2}},
        {"from the back, past half", {9, 8, 7, 6, 5, 4}},
        {"every other one", {1, 3, 5, 7, 9}},
        {"all but one, scattered", {4, 0, 8, 2, 6, 9, 1, 7, 3}},
    };
    for (const Case& c : cases) {
        EventList<> list;
        std::vector<int> calls;
        std::vector<Subscription> subs;
        auto held = std::make_shared<int>(0);
        for (int i = 0; i < 10; ++i) subs.push_back(list.Subscribe([&calls, i, held] { calls.push_back(i); }));
        std::vector<int> expected;
        for (int i = 0; i < 10; ++i)
            if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end()) expected.push_back(i);
        for (int r : c.removed) {
            subs[static_cast<std::size_t>(r)].Release();
            calls.clear();
            list.Invoke();   // between removals too, while removed entries may still lie in the list
        }
        calls.clear();
        list.Invoke();
        EXPECT_EQ(calls, expected) << c.name;
        EXPECT_EQ(list.Count(), expected.size()) << c.name;
        EXPECT_EQ(held.use_count(), static_cast<long>(expected.size()) + 1) << c.name;
    }
}

TEST(EventList, ARaiseCallsOnlyTheListenersSubscribedWhenItBegan) {
    EventList<> list;
    int late = 0, early = 0;
    Subscriptions held;
    held += list.Subscribe([&] {
        ++early;
        held += list.Subscribe([&] { ++late; });
    });
    list.Invoke();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    list.Invoke();
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
}

TEST(EventList, ARemovalDuringARaiseTakesEffectFromTheNextRaise) {
    EventList<> list;
    int second = 0, nested = 0;
    Subscription secondSubscription;
    bool raiseNested = true;
    Subscription first = list.Subscribe([&] {
        secondSubscription.Release();
        if (raiseNested) {
            raiseNested = false;
            list.Invoke();   // begun after the removal: must not call it
        }
    });
    secondSubscription = list.Subscribe([&] { ++second; });
    Subscription third = list.Subscribe([&] { ++nested; });
    list.Invoke();
    EXPECT_EQ(second, 1);   // the outer raise had begun before the removal
    EXPECT_EQ(nested, 2);
    list.Invoke();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(list.Count(), 2u);
}

TEST(EventList, AListenerThatOutgrowsTheListWhileRunningStillSeesItsOwnState) {
    // Listeners run in place. A small one lies inside the list's own storage, so growing the
    // list under a running listener must not move or free it.
    EventList<> list;
    std::vector<int> seen;
    Subscriptions held;
    held += list.Subscribe([&list, &seen, &held] {
        for (int i = 0; i < 40; ++i) held += list.Subscribe([] {});
        seen.push_back(1);
    });
    held += list.Subscribe([&seen] { seen.push_back(2); });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(list.Count(), 82u);
}

TEST(EventList, ASubscriptionUnsubscribesWhenReleasedOrDestroyedAndKeepsItsPlaceWhenMoved) {
    EventList<> list;
    std::vector<char> calls;
    Subscription a = list.Subscribe([&] { calls.push_back('a'); });
    {
        Subscription gone = list.Subscribe([&] { calls.push_back('x'); });
    }
    Subscription b = list.Subscribe([&] { calls.push_back('b'); });
    Subscription c = list.Subscribe([&] { calls.push_back('c'); });
    // Moving a subscription (into a vector that grows, say) keeps it connected.
    std::vector<Subscription> moved;
    moved.push_back(std::move(b));
    moved.push_back(std::move(a));
    EXPECT_FALSE(a.Connected());
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'c'}));
    // Assigning over a connected subscription releases what it held.
    c = list.Subscribe([&] { calls.push_back('d'); });
    moved[0].Release();
    moved[0].Release();   // twice is harmless
    calls.clear();
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'd'}));
    EXPECT_EQ(list.Count(), 2u);
}

TEST(EventList, AListenerRemovedByDestroyingItsSubscriptionDuringARaiseIsStillCalledByThatRaise) {
    EventList<> list;
    int second = 0;
    auto owned = std::make_unique<Subscription>();
    Subscription first = list.Subscribe([&] { owned.reset(); });
    *owned = list.Subscribe([&] { ++second; });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(list.Count(), 1u);
}

TEST(EventList, SubscriptionsOutliveTheirListSafelyAndFollowAListThatMoves) {
    Subscription held;
    int calls = 0;
    {
        auto list = std::make_unique<EventList<>>();
        held = list->Subscribe([&] { ++calls; });
        EXPECT_TRUE(held.Connected());
        EventList<> moved(std::move(*list));
        list.reset();
        moved.Invoke();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(held.Connected());
        held.Release();
        EXPECT_EQ(moved.Count(), 0u) << "released from the list it moved into";
        held = moved.Subscribe([&] { ++calls; });
    }
    EXPECT_FALSE(held.Connected()) << "the list went first";
    held.Release();   // and releasing then touches nothing
}

}   // namespace
}   // namespace br
