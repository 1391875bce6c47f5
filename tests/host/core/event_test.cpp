#include "host/core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

struct Listener {
  std::vector<std::string>* trace;
  std::string tag;
  std::function<void()> then;
  void On(int v) {
    trace->push_back(tag + std::to_string(v));
    if (then) then();
  }
};

TEST(Event, RaisesOverTheHandlersFoundWhenTheRaiseBegan) {
  std::vector<std::string> trace;
  Event<int> e;
  Listener a{&trace, "a", {}}, b{&trace, "b", {}}, c{&trace, "c", {}};
  // a removes b and adds c during the raise: b still runs this time, c only next time.
  a.then = [&] {
    e.Unsubscribe(Event<int>::Handler(&b, &Listener::On));
    e.Subscribe(Event<int>::Handler(&c, &Listener::On));
  };
  e.Subscribe(Event<int>::Handler(&a, &Listener::On));
  e.Subscribe(Event<int>::Handler(&b, &Listener::On));
  e.Raise(1);
  a.then = nullptr;
  e.Raise(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "a2", "c2"}));
}

// An event's first subscriber sits inside its list's own block; the list moves out of it as more
// come, including while a raise walks the one-entry list.
TEST(Event, AListGrowsPastItsFirstEntryAndBackInOrder) {
  std::vector<int> seen;
  Event<int> e;
  std::vector<Event<int>::Handler> handlers;
  for (int i = 0; i < 6; ++i) handlers.emplace_back([&seen, i](int v) { seen.push_back(10 * v + i); });
  uint64_t firstToken = 0;
  bool grow = true;
  firstToken = e.Subscribe([&](int v) {
    seen.push_back(10 * v + 9);
    if (!grow) return;
    grow = false;
    for (auto& h : handlers) e.Subscribe(h);
  });
  e.Raise(1);
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{19, 29, 20, 21, 22, 23, 24, 25}));

  seen.clear();
  e.Unsubscribe(firstToken);
  for (int i = 0; i < 5; ++i) e.Unsubscribe(handlers[i]);
  EXPECT_EQ(e.Count(), 1u);
  e.Raise(3);
  e.Subscribe(handlers[0]);
  e.Raise(4);
  EXPECT_EQ(seen, (std::vector<int>{35, 45, 40}));
}

TEST(Event, AHandlerMayUnsubscribeItselfWhileItRuns) {
  std::vector<std::string> trace;
  Event<int> e;
  Listener a{&trace, "a", {}};
  a.then = [&] { e.Unsubscribe(Event<int>::Handler(&a, &Listener::On)); };
  e.Subscribe(Event<int>::Handler(&a, &Listener::On));
  e.Raise(1);
  e.Raise(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(e.Empty());
}

TEST(Event, UnsubscribeRemovesOneSubscriptionTheLastOne) {
  std::vector<std::string> trace;
  Event<int> e;
  Listener a{&trace, "a", {}}, b{&trace, "b", {}};
  e.Subscribe(Event<int>::Handler(&a, &Listener::On));
  e.Subscribe(Event<int>::Handler(&b, &Listener::On));
  e.Subscribe(Event<int>::Handler(&a, &Listener::On));
  e.Unsubscribe(Event<int>::Handler(&a, &Listener::On));
  e.Unsubscribe(Event<int>::Handler(&b, &Listener::On));
  e.Unsubscribe(Event<int>::Handler(&b, &Listener::On));  // not subscribed any more: nothing
  e.Raise(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, AThrowingHandlerStopsTheRaiseAndReachesTheCaller) {
  Event<> e;
  int after = 0;
  e.Subscribe([] { throw std::runtime_error("handler failed"); });
  e.Subscribe([&] { ++after; });
  EXPECT_THROW(e.Raise(), std::runtime_error);
  EXPECT_EQ(after, 0);
}

TEST(Event, AThrowingHandlerLeavesTheSubscriptionsAsTheyWere) {
  Event<int> e;
  std::vector<int> seen;
  e.Subscribe([&](int v) {
    seen.push_back(v);
    if (v == 1) throw std::invalid_argument("refused");
  });
  e.Subscribe([&](int v) { seen.push_back(10 + v); });
  EXPECT_THROW(e.Raise(1), std::invalid_argument);
  EXPECT_EQ(e.Count(), 2u);
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 12}));
}

TEST(Event, SubscriptionsFromSeveralThreadsAreNotLost) {
  Event<> e;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&e] {
      for (int i = 0; i < 500; ++i) e.Subscribe([] {});
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(e.Count(), 2000u);
}

TEST(Event, OtherThreadsMayChangeTheHandlersWhileAHandlerRuns) {
  Event<> e;
  std::vector<Event<>::Handler> others(100, Event<>::Handler([] {}));
  for (auto& h : others) e.Subscribe(h);
  int runs = 0;
  e.Subscribe([&] {
    ++runs;
    // No lock is held while handlers run: a thread that changes the list finishes while this one waits.
    std::thread worker([&] {
      for (auto& h : others) e.Unsubscribe(h);
      e.Subscribe([] {});
    });
    worker.join();
  });
  e.Raise();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(e.Count(), 2u);
}

// A subscription leaves by its own entry: an equal handler subscribed directly stays, and entries
// released in any order (many at once, as a park's buildings go) leave the rest raising in order.
TEST(EventSubscription, ReleasesItsOwnEntryInAnyOrder) {
  std::vector<std::string> trace;
  Event<int> e;
  Listener a{&trace, "a", {}};
  {
    EventSubscription<int> own(e, Event<int>::Handler(&a, &Listener::On));
    e.Subscribe(Event<int>::Handler(&a, &Listener::On));
  }
  EXPECT_EQ(e.Count(), 1u);
  e.Unsubscribe(Event<int>::Handler(&a, &Listener::On));
  EXPECT_TRUE(e.Empty());

  std::vector<int> seen;
  std::vector<EventSubscription<int>> subscriptions;
  for (int i = 0; i <= 40; ++i)
    subscriptions.emplace_back(e, Event<int>::Handler([&seen, i](int) { seen.push_back(i); }));
  // Every third from the front, then all but the last from the back, then one while a raise runs.
  for (size_t i = 0; i < subscriptions.size(); i += 3) subscriptions[i].Reset();
  for (size_t i = subscriptions.size() - 2; i > 20; --i) subscriptions[i].Reset();
  e.Subscribe([&](int) { subscriptions[1].Reset(); });
  e.Raise(0);
  std::vector<int> expected;
  for (int i = 1; i <= 20; ++i)
    if (i % 3 != 0) expected.push_back(i);
  expected.push_back(40);
  EXPECT_EQ(seen, expected);
  seen.clear();
  e.Raise(1);
  expected.erase(expected.begin());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(e.Count(), expected.size() + 1);
}

// An event owner that goes first: a scene torn down after the game, components in any order.
TEST(EventSubscription, WhileAliveOnlyForgetsAnEventWhoseOwnerWent) {
  struct Owner {
    Event<int> changed;
    std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
  };
  auto owner = std::make_unique<Owner>();
  int calls = 0;
  auto subscription = EventSubscription<int>::WhileAlive(owner->lifetime, owner->changed, [&](int) { ++calls; });
  owner->changed.Raise(1);
  subscription.Reset();
  owner->changed.Raise(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(owner->changed.Empty());

  subscription = EventSubscription<int>::WhileAlive(owner->lifetime, owner->changed, [&](int) { ++calls; });
  owner.reset();
  subscription.Reset();  // reaches nothing that is gone (checked under the sanitizer build)
  EXPECT_FALSE(subscription.Active());

  HeadlessHost fx;
  struct Source : Behaviour {
    Event<> fired;
  };
  Source& source = GameObject::Create("Source").Add<Source>();
  auto onComponent = EventSubscription<>::WhileAlive(source, source.fired, [&] { ++calls; });
  DestroyNow(source.gameObject());
  fx.Step();
  onComponent.Reset();
}

// The guard that tells whether the event's owner is still there goes with the subscription when it
// is moved (constructed or assigned): the last holder still unsubscribes while the owner is there,
// and only forgets the event once the owner went (the event, still allocated here, keeps the entry).
TEST(EventSubscription, AMovedSubscriptionKeepsItsOwnersGuard) {
  HeadlessHost fx;
  struct Source : Behaviour {
    Event<> fired;
  };
  struct Plain {
    Event<> fired;
    std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
  };
  for (bool onComponent : {true, false}) {
    for (bool ownerGoes : {false, true}) {
      SCOPED_TRACE(std::string(onComponent ? "component" : "lifetime") + (ownerGoes ? ", owner goes" : ""));
      Plain plain;
      Source& source = GameObject::Create("Source").Add<Source>();
      Event<>& event = onComponent ? source.fired : plain.fired;
      int calls = 0;
      auto made = onComponent ? EventSubscription<>::WhileAlive(source, event, [&] { ++calls; })
                              : EventSubscription<>::WhileAlive(plain.lifetime, event, [&] { ++calls; });
      EventSubscription<> moved(std::move(made));
      Event<> other;
      EventSubscription<> assigned(other, [] {});
      assigned = std::move(moved);
      EXPECT_TRUE(other.Empty()) << "the assignment lets go of what it held";
      made.Reset();
      moved.Reset();
      event.Raise();
      EXPECT_EQ(calls, 1);
      EXPECT_TRUE(assigned.Active());

      if (ownerGoes && onComponent) DestroyNow(source);  // retired, freed only at the frame's end
      if (ownerGoes && !onComponent) plain.lifetime.reset();
      assigned.Reset();
      EXPECT_EQ(event.Count(), ownerGoes ? 1u : 0u);
      EXPECT_FALSE(assigned.Active());
    }
  }
  fx.Step();
}

}  // namespace
}  // namespace host
