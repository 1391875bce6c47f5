#include "host/core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace host
