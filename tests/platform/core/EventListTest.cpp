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

TEST(EventList, UnsubscribeDuringARaiseSkipsTheRemovedListener) {
    EventList<> list;
    int second = 0;
    SubscriptionId secondId = 0;
    list.Subscribe([&] { list.Unsubscribe(secondId); });
    secondId = list.Subscribe([&] { ++second; });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(list.Count(), 1u);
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
