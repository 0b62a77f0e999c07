/*
 * Exercises the static event subscriptions: who Invoke calls, in what order, and what happens when
 * the set of listeners changes while a call is running. Listeners write name and points to a
 * journal owned by the test, so one comparison checks both order and number of calls. The
 * listeners are locals, so the tests unsubscribe them before returning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/kvt/EventManager.h"

using Kvt::EventListener;
using Kvt::EventManager;

namespace {

struct Scored {
    int points;
};

struct Listener : EventListener<Scored> {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> also;
    Listener(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void OnEventInvoked(const Scored& e) override {
        journal->push_back(name + ":" + std::to_string(e.points));
        // std::exchange empties the hook before the callable runs, so it fires once and may change
        // subscriptions without being entered again.
        if (also) std::exchange(also, nullptr)();
    }
};

TEST(EventManagerTest, ListenersAreCalledInOrderOnceEachAndLateJoinersToo) {
    std::vector<std::string> journal;
    Listener a("a", &journal), b("b", &journal), late("late", &journal);
    EventManager::AddListener<Scored>(&a);
    EventManager::AddListener<Scored>(&a);  // already there
    EventManager::AddListener<Scored>(&b);
    // b is last in line when it adds late, so "late:3" shows that Invoke reaches a listener
    // appended during the call.
    b.also = [&] { EventManager::AddListener<Scored>(&late); };
    EventManager::Invoke(Scored{3});
    EXPECT_EQ(journal, (std::vector<std::string>{"a:3", "b:3", "late:3"}));
    for (Listener* l : {&a, &b, &late}) EventManager::RemoveListener<Scored>(l);
}

TEST(EventManagerTest, RemovingTheLastListenerDropsTheTypeEvenDuringACall) {
    std::vector<std::string> journal;
    Listener a("a", &journal);
    EventManager::AddListener<Scored>(&a);
    EXPECT_TRUE(EventManager::SubscriptionExist(typeid(Scored), &a));
    a.also = [&] { EventManager::RemoveListener<Scored>(&a); };
    EventManager::Invoke(Scored{1});
    EXPECT_FALSE(EventManager::SubscriptionExist(typeid(Scored), &a));
    EventManager::Invoke(Scored{2});
    EventManager::RemoveListener<Scored>(&a);  // not there: nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

}  // namespace
