/*
 * Checks who gets called when an Event is raised while handlers are added, removed or destroyed,
 * even from inside the raise itself. Subscribe returns a Subscription that keeps the handler
 * connected for as long as it lives, so the tests hold on to it, reset it or release it and then
 * compare the recorded calls.
 */
#include "platform/runtime/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mc {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderWithArguments) {
    Event<int, std::string> ev;
    std::vector<std::string> calls;
    auto a =
        ev.Subscribe([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b =
        ev.Subscribe([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
    ev.Raise(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<> ev;
    std::vector<std::string> calls;
    Subscription late;
    auto first = ev.Subscribe([&] {
        calls.push_back("first");
        // In the second raise late is already connected, so the guard keeps the handler from being
        // added once more.
        if (!late.Connected()) late = ev.Subscribe([&] { calls.push_back("late"); });
    });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(EventTest, RemovalDuringRaiseIsSafe) {
    Event<> ev;
    std::vector<std::string> calls;
    // Declared empty ahead of the handlers so that the lambdas can capture them by reference and
    // reset them later.
    Subscription second;
    Subscription self;
    auto first = ev.Subscribe([&] {
        calls.push_back("first");
        second.Reset();  // the owner of the second handler goes away
    });
    second = ev.Subscribe([&] { calls.push_back("second"); });
    self = ev.Subscribe([&] {
        calls.push_back("self");
        self.Reset();  // a handler removing itself
    });
    ev.Raise();
    // The second handler was removed before its turn and is skipped in the raise under way, while
    // the removed one does not disturb those after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first"}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(EventTest, DestroyingTheEventDuringARaiseEndsTheRaise) {
    // A record replaced from inside one of its own handlers takes its event with it.
    auto record = std::make_unique<Event<int>>();
    std::vector<std::string> calls;
    auto first = record->Subscribe([&](int n) {
        calls.push_back("first" + std::to_string(n));
        // This destroys the event while its Raise is still on the call stack, so Raise must not
        // touch the event once this handler returns.
        record.reset();
    });
    auto second = record->Subscribe([&](int n) { calls.push_back("second" + std::to_string(n)); });
    record->Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first3"}));
    EXPECT_FALSE(first.Connected());
    first.Reset();
    second.Reset();
}

TEST(EventTest, SubscriptionHandleUnsubscribesWhenDestroyedAndOutlivesTheEvent) {
    int hits = 0;
    // Declared outside the block, so it is still alive when the event is destroyed.
    Subscription outlives;
    {
        Event<> ev;
        {
            auto scoped = ev.Subscribe([&] { ++hits; });
            ev.Raise();
        }
        ev.Raise();
        EXPECT_EQ(hits, 1);
        outlives = ev.Subscribe([&] { ++hits; });
        EXPECT_TRUE(outlives.Connected());
    }
    EXPECT_FALSE(outlives.Connected());
    outlives.Reset();  // the event is gone: nothing to do, no crash
}

TEST(EventTest, ReleasedSubscriptionStaysForTheEventsLife) {
    Event<> ev;
    int hits = 0;
    // Without Release the temporary Subscription would disconnect the handler at the end of this
    // statement, and hits would stay 0.
    ev.Subscribe([&] { ++hits; }).Release();
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(hits, 2);
}

}  // namespace
}  // namespace mc
