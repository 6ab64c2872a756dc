/*
 * Checks what Event does when its list of callbacks changes while Raise is walking it: removal
 * takes effect within the same raise, addition from the next one, and a callback may even delete
 * the object that holds the event.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Event;

TEST(Event, RaisingEmptyDoesNothing) {
    Event<int> ev;
    ev.Raise(3);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, UnsubscribeDuringRaiseSkipsLaterCallbacks) {
    Event<int> ev;
    std::vector<int> calls;
    // Declared before the first callback, which captures it by reference and reads the real token
    // only when raised. The second raise unsubscribes the same token again, which must be
    // harmless.
    engine::EventToken second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back(1 * v);
        ev.Unsubscribe(second);
    });
    second = ev.Subscribe([&](int v) { calls.push_back(2 * v); });
    ev.Raise(10);
    EXPECT_EQ(calls, (std::vector<int>{10}));
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{10, 1}));
}

TEST(Event, SubscribeDuringRaiseRunsFromNextRaise) {
    Event<> ev;
    int late = 0;
    int early = 0;
    ev.Subscribe([&] {
        ++early;
        // Without this guard each raise would add one more callback.
        if (early == 1) ev.Subscribe([&] { ++late; });
    });
    ev.Raise();
    EXPECT_EQ(late, 0);
    ev.Raise();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);
}

TEST(Event, SelfUnsubscribeAndScopedConnection) {
    Event<> ev;
    int n = 0;
    engine::EventToken t = 0;
    t = ev.Subscribe([&] {
        ++n;
        ev.Unsubscribe(t);
    });
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(n, 1);
    {
        // The connection lives as long as c: the raise inside the block takes n from 1 to 2, the
        // one after it adds nothing.
        auto c = engine::Connect(ev, [&] { ++n; });
        ev.Raise();
    }
    ev.Raise();
    EXPECT_EQ(n, 2);
}

TEST(Event, ACallbackMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> clicked;
    };
    auto* owner = new Owner;
    int after = 0;
    owner->clicked.Subscribe([&] { delete owner; });
    owner->clicked.Subscribe([&] { ++after; });
    owner->clicked.Raise();  // must not touch the freed event (the sanitizer build checks)
    EXPECT_EQ(after, 0);
}
