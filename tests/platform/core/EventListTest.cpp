#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventList.h"

namespace br {
namespace {

TEST(EventList, ListenersRunInSubscriptionOrderAndTwiceSubscribedRunsTwice) {
    EventList<int> list;
    std::vector<std::string> calls;
    auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    list.Subscribe(a);
    list.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    list.Subscribe(a);
    list.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "a7"}));
}

TEST(EventList, ARaiseCallsOnlyTheListenersSubscribedWhenItBegan) {
    EventList<> list;
    int late = 0, early = 0;
    list.Subscribe([&] {
        ++early;
        list.Subscribe([&] { ++late; });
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
    SubscriptionId secondId = 0;
    bool raiseNested = true;
    list.Subscribe([&] {
        list.Unsubscribe(secondId);
        if (raiseNested) {
            raiseNested = false;
            list.Invoke();   // begun after the removal: must not call it
        }
    });
    secondId = list.Subscribe([&] { ++second; });
    list.Subscribe([&] { ++nested; });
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
    list.Subscribe([&list, &seen] {
        for (int i = 0; i < 40; ++i) list.Subscribe([] {});
        seen.push_back(1);
    });
    list.Subscribe([&seen] { seen.push_back(2); });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(list.Count(), 82u);
}

TEST(EventList, UnsubscribingAnUnknownIdDoesNothing) {
    EventList<> list;
    int n = 0;
    list.Subscribe([&] { ++n; });
    list.Unsubscribe(12345);
    list.Invoke();
    EXPECT_EQ(n, 1);
}

} // namespace
} // namespace br
