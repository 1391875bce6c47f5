/*
 * Exercises the shared event model through a small test event: its four states, its end timer, the
 * conditions that gate a move, its save node and the update of its specs. The fixture makes events
 * fresh or from a node, and records both the hooks they run and the state change they raise in one
 * list, so the order between the two can be compared. Time passes only by hand: a test advances
 * the clock and then steps the fixture, and the step is where a timer that has run out acts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/state/game_state_fixture.h"
#include "events/test_event.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::events {
namespace {

using testing::TestEvent;
using testing::TestSpecs;
using Hooks = std::vector<std::string>;

class EventBaseTest : public economy::testing::GameStateTest {
 protected:
  // Both have to be set before the first event is made, because NewEvent and Restore hand this
  // same object to the events.
  EventBaseTest() {
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
  }
  std::unique_ptr<TestEvent> NewEvent(double duration = 3600, std::string assetKey = "R-1-art") {
    auto event = std::make_unique<TestEvent>(duration, TestSpecs("R-1", std::move(assetKey), 5), dependencies);
    Follow(*event);
    return event;
  }
  // Keeps the order a restored event goes through here: build it from the node, resolve its
  // dependencies, subscribe, and then Initialize. Subscribing before Initialize lets the list
  // catch what the replay of the stored state brings. A refused node gives null, which is passed
  // on for the test to check.
  std::unique_ptr<TestEvent> Restore(persistence::StorageDictionary node) {
    auto event = RestoreEvent<TestEvent>(std::move(node));
    if (!event) return nullptr;
    event->ResolveDependencies(dependencies);
    Follow(*event);
    event->Initialize();
    return event;
  }
  // Puts the raise into the same list as the event's own hooks, so that one comparison covers both
  // and their order. The handler refers to the event itself and must not run once that event is
  // destroyed.
  void Follow(TestEvent& event) {
    event.StateChangedEvent.Subscribe([&event](IEventBase&) { event.hooks.push_back("raised"); });
  }
  // Brings a new event into the state by the public paths.
  std::unique_ptr<TestEvent> EventIn(EventState state) {
    auto event = NewEvent();
    // Ended can be reached only through Expired, so the request for Ended runs both moves. An
    // Active event needs none.
    if (state == EventState::Expired || state == EventState::Ended) event->TryExpireEvent();
    if (state == EventState::Ended) event->TryEndEvent();
    if (state == EventState::Cancelled) event->Cancel();
    // Drops what the setup moves logged, so the list holds the tested move alone.
    event->hooks.clear();
    return event;
  }

  testing::FakeRequestableAssets assets;
  EventDirector::EventDependencies dependencies;
};

TEST_F(EventBaseTest, StatesAgainstTheThreeMoves) {
  enum class Move { Expire, End, Cancel };
  struct Case {
    EventState from;
    Move move;
    EventState to;
    Hooks hooks;
  };
  const Case cases[] = {
      {EventState::Active, Move::Expire, EventState::Expired, {"Expiring", "raised", "Expired"}},
      {EventState::Active, Move::End, EventState::Active, {}},
      {EventState::Active, Move::Cancel, EventState::Cancelled, {"Cancelled", "raised"}},
      {EventState::Expired, Move::Expire, EventState::Expired, {}},
      {EventState::Expired, Move::End, EventState::Ended, {"Ended", "raised"}},
      {EventState::Expired, Move::Cancel, EventState::Cancelled, {"Cancelled", "raised"}},
      {EventState::Ended, Move::Expire, EventState::Ended, {}},
      {EventState::Ended, Move::End, EventState::Ended, {}},
      {EventState::Ended, Move::Cancel, EventState::Ended, {}},
      {EventState::Cancelled, Move::Expire, EventState::Cancelled, {}},
      {EventState::Cancelled, Move::End, EventState::Cancelled, {}},
      {EventState::Cancelled, Move::Cancel, EventState::Cancelled, {}},
  };
  // Expire raises between its two hooks, while End and Cancel run a single hook and raise after
  // it. Ended and Cancelled accept no further move: an Ended event that is cancelled stays Ended,
  // with an empty list.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " move " + std::to_string(static_cast<int>(c.move)));
    auto event = EventIn(c.from);
    ASSERT_EQ(event->State(), c.from);
    if (c.move == Move::Expire) event->TryExpireEvent();
    if (c.move == Move::End) event->TryEndEvent();
    if (c.move == Move::Cancel) event->Cancel();
    EXPECT_EQ(event->State(), c.to);
    EXPECT_EQ(event->hooks, c.hooks);
    // The end timer belongs to the Active state; each of the other three leaves the event without
    // one.
    if (c.to != EventState::Active) {
      EXPECT_EQ(event->EventProcess(), nullptr);
    }
  }
}

TEST_F(EventBaseTest, TheHookSeesTheNewStateAndAnEventCancelledTwiceIsAnnouncedOnce) {
  auto event = NewEvent();
  std::vector<EventState> seen;
  // The state is read inside the handler, so this proves that the new state is already in place
  // when the change is raised.
  event->StateChangedEvent.Subscribe([&](IEventBase& e) { seen.push_back(e.State()); });
  event->Cancel();
  event->Cancel();
  EXPECT_EQ(event->hooks, (Hooks{"Cancelled", "raised"}));
  EXPECT_EQ(seen, std::vector<EventState>{EventState::Cancelled});
}

TEST_F(EventBaseTest, TheEndTimerExpiresTheEventOnTheTrustedClock) {
  auto event = NewEvent(60);
  // With this set, the test event goes on from Expired to Ended in the same step. At 59 of its 60
  // seconds nothing moves; two seconds later, at 61, both moves happen and both are raised.
  event->endWhenExpired = true;
  clock.Advance(59);
  fx.Step(1);
  EXPECT_EQ(event->State(), EventState::Active);
  clock.Advance(2);
  fx.Step(1);
  EXPECT_EQ(event->State(), EventState::Ended);
  EXPECT_EQ(event->hooks, (Hooks{"Expiring", "raised", "Expired", "Ended", "raised"}));
  EXPECT_EQ(event->EventProcess(), nullptr);
}

TEST_F(EventBaseTest, AKindConditionHoldsTheExpiryUntilItIsMet) {
  auto event = NewEvent(60);
  bool answer = false;
  int evaluations = 0;
  testing::HandChecker* gate = nullptr;
  event->TryExpireConditions().AddCondition([&](std::function<void()> changed) {
    auto checker = std::make_shared<testing::HandChecker>(&answer, &evaluations, std::move(changed));
    gate = checker.get();
    return checker;
  });
  // One of the two is the event's own state checker, the other was added just above.
  ASSERT_EQ(event->TryExpireConditions().GetConditions().size(), 2u);
  clock.Advance(61);
  fx.Step(1);
  EXPECT_EQ(event->State(), EventState::Active);  // the state checker passed, the kind's waits
  answer = true;
  // A plain bool cannot tell anybody that it changed. The report through the stored callback is
  // what gets the conditions looked at again, long after the timer has run out.
  gate->Changed();
  EXPECT_EQ(event->State(), EventState::Expired);
  EXPECT_EQ(event->hooks, (Hooks{"Expiring", "raised", "Expired"}));
}

TEST_F(EventBaseTest, SavesAndRestoresWithItsTimerAndReplaysTheStoredStatesHook) {
  auto event = NewEvent(600);
  persistence::StorageDictionary node = event->Serialize();
  EXPECT_EQ(node.Get<int32_t>(EventBase::EventTypeKey, 0), static_cast<int32_t>(TestEvent::Type));
  EXPECT_EQ(node.Get<int32_t>(EventBase::StateKey, 0), 1);
  EXPECT_TRUE(node.Contains(EventBase::EventProcessKey));

  auto active = Restore(node);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Specs().Reward, 5);
  EXPECT_EQ(active->Identifier(), "R-1");
  ASSERT_NE(active->EventProcess(), nullptr);
  EXPECT_EQ(active->EventProcess()->EndTime(), event->EventProcess()->EndTime());
  // An Active event has no hook to replay. The Expired one further down logs Expired alone,
  // without Expiring and without a raise, since its state did not change on loading.
  EXPECT_TRUE(active->hooks.empty());
  ASSERT_NE(active->EventAsset(), nullptr);
  EXPECT_EQ(assets.made.back()->downloadsAsked, 1);

  event->TryExpireEvent();
  auto expired = Restore(event->Serialize());
  ASSERT_NE(expired, nullptr);
  EXPECT_EQ(expired->hooks, Hooks{"Expired"});
  EXPECT_EQ(expired->EventProcess(), nullptr);
  EXPECT_EQ(assets.expiries.back(), std::nullopt);  // no timer: no expiry given
  // Its end gate works after the restore: the state checker was added again.
  expired->TryEndEvent();
  EXPECT_EQ(expired->State(), EventState::Ended);
}

TEST_F(EventBaseTest, RefusesNodesOfAnotherTypeOrAnUnknownStateAndReadsAWrongKindStateAsActive) {
  persistence::StorageDictionary other;
  other.Set(EventBase::EventTypeKey, static_cast<int32_t>(foundation::EventType::ZovUzid));
  EXPECT_EQ(Restore(other), nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Incompatible EventType '4' found. Expected '3'"));

  // Active is stored as 1. The numbers 0, 5 and -1 name no state, and then the whole node is
  // refused instead of being read as Active.
  for (const int32_t state : {0, 5, -1}) {
    persistence::StorageDictionary node;
    node.Set(EventBase::EventTypeKey, static_cast<int32_t>(TestEvent::Type));
    node.Set(EventBase::StateKey, state);
    EXPECT_EQ(Restore(node), nullptr) << state;
  }

  persistence::StorageDictionary odd;
  odd.Set(EventBase::EventTypeKey, static_cast<int32_t>(TestEvent::Type));
  // A value of the wrong kind is treated more mildly than an unknown number: the text is passed
  // over and the event comes back Active. The 7 in place of the timer is passed over too, which
  // leaves the event without one.
  odd.Set(EventBase::StateKey, std::string("Expired"));
  odd.Set(EventBase::EventProcessKey, 7);
  auto event = Restore(odd);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->State(), EventState::Active);
  EXPECT_EQ(event->EventProcess(), nullptr);
  EXPECT_EQ(event->Serialize().Get<int32_t>(EventBase::StateKey, 0), 1);
}

TEST_F(EventBaseTest, UpdateSpecsCases) {
  struct Case {
    const char* name;
    TestSpecs specs;
    std::optional<double> duration;
    bool cancelled;
    bool result;
    int reward;
    double remaining;
    size_t assetsMade;
  };
  // Each event starts with an hour left, reward 5 and one asset.
  const Case cases[] = {
      {"equal, same time", {"R-1", "R-1-art", 5}, 3600.5, false, true, 5, 3600, 1},
      {"equal, new time", {"R-1", "R-1-art", 5}, 7200, false, true, 5, 7200, 1},
      {"changed", {"R-1", "R-1-art", 9}, std::nullopt, false, true, 9, 3600, 1},
      {"new asset key", {"R-1", "R-1-new", 5}, std::nullopt, false, true, 5, 3600, 2},
      {"another identifier", {"R-2", "R-1-art", 9}, 100, false, false, 5, 3600, 1},
      {"cancelled", {"R-1", "R-1-art", 9}, 100, true, false, 5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows count assets, so both lists are emptied before NewEvent makes the first one.
    assets.made.clear();
    assets.disposed.clear();
    auto event = NewEvent(3600);
    if (c.cancelled) event->Cancel();
    // The key is copied before the update, because the update may free the asset it belongs to.
    const std::string firstKey = assets.made.front()->Key();
    // In the first row 3600.5 is offered while 3600 seconds are left, and the timer must still
    // read 3600 within 0.01: half a second is too little to move it. The 7200 of the second row
    // does move it, and a missing duration leaves it as it was.
    EXPECT_EQ(event->UpdateSpecs(c.duration, c.specs), c.result);
    EXPECT_EQ(event->Specs().Reward, c.reward);
    // A cancelled event has no timer to read.
    if (!c.cancelled) {
      EXPECT_NEAR(event->EventProcess()->RemainingTimeSeconds(), c.remaining, 0.01);
    }
    EXPECT_EQ(assets.made.size(), c.assetsMade);
    if (c.assetsMade == 2) {
      // The replaced asset is disposed and freed.
      EXPECT_EQ(assets.disposed, std::vector<std::string>{firstKey});
      EXPECT_EQ(event->EventAsset(), assets.made.back());
      EXPECT_EQ(assets.made.back()->downloadsAsked, 1);
    } else {
      EXPECT_TRUE(assets.disposed.empty());
    }
  }
}

TEST_F(EventBaseTest, UpdateSpecsRefusedByTheKindChangesNothing) {
  auto event = NewEvent();
  event->acceptSpecs = false;
  // The kind is asked before anything is stored, so the reward 9 and the 10 seconds are both
  // turned down.
  EXPECT_FALSE(event->UpdateSpecs(10, TestSpecs("R-1", "R-1-art", 9)));
  EXPECT_EQ(event->Specs().Reward, 5);
  EXPECT_TRUE(event->updatedFrom.empty());
}

TEST_F(EventBaseTest, AnActiveEventWithoutATimerGetsOneFromANewDuration) {
  persistence::StorageDictionary node = NewEvent()->Serialize();
  node.Remove(EventBase::EventProcessKey);
  auto event = Restore(node);
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(event->EventProcess(), nullptr);
  // The specs passed are the event's own, so the update changes nothing but the missing timer: it
  // is made with 120 seconds and a warning is logged.
  EXPECT_TRUE(event->UpdateSpecs(120, event->Specs()));
  ASSERT_NE(event->EventProcess(), nullptr);
  EXPECT_NEAR(event->EventProcess()->RemainingTimeSeconds(), 120, 0.01);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "had no end timer"));
  clock.Advance(121);
  fx.Step(1);
  EXPECT_EQ(event->State(), EventState::Expired);
}

TEST_F(EventBaseTest, WithoutAnAssetKeyThereIsNoContent) {
  auto event = NewEvent(60, "");
  EXPECT_EQ(event->EventAsset(), nullptr);
  EXPECT_EQ(event->EventLoadedAsset(), nullptr);
  EXPECT_TRUE(assets.made.empty());
  EXPECT_FALSE(event->CanEarnEventCurrencyOfType(foundation::CurrencyType::Cash));
  bool called = false;
  // The callback is not called at all, so a caller cannot count on getting an answer here.
  event->ConsumeProduct("gold_pass", [&](bool) { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(EventBaseTest, ReleaseDropsTheTimerAndTheGates) {
  auto event = NewEvent();
  // The fake has to stay readable after Release, which marks it disposed.
  testing::FakeRequestableAsset* asset = assets.made.back();
  event->Release();
  EXPECT_EQ(event->EventProcess(), nullptr);
  EXPECT_TRUE(event->TryExpireConditions().GetConditions().empty());
  EXPECT_TRUE(asset->disposed);
}

}  // namespace
}  // namespace fernwake::events
