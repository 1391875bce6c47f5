/*
 * Tests the director, which holds running events, together with the roster, which holds the
 * organizers that start them. An organizer moves from Pending through PreStart to Active, starts
 * its event in the director, and moves on when that event is removed. The fixture can build the
 * pair again from saved nodes, and it gathers hooks and raises from both sides in one log whose
 * order the tests compare. Several tests watch lifetime: what leaves either list is parked until a
 * later outermost call of its owner, so that code still running on it stays valid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/state/game_state_fixture.h"
#include "events/conditions/condition_checkers.h"
#include "events/conditions/roster_condition_checkers.h"
#include "events/test_organizer.h"
#include "events/director/tutorial_event_director.h"
#include "app/telemetry/telemetry.h"
#include "persistence/storage/storage.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::events {
namespace {

using testing::TestEvent;
using testing::TestOrganizer;
using testing::TestOrganizerSpecs;
using testing::TestSpecs;
using Log = std::vector<std::string>;

// An organizer's specs wrap those of the event it will start, so the reward given here ends up in
// that event.
TestOrganizerSpecs Specs(const std::string& id, int reward = 0) { return TestOrganizerSpecs(TestSpecs(id, "", reward)); }

// Turns a node into text, so that two saves can be compared whole, order of entries included.
std::string Text(const persistence::StorageDictionary& node) {
  return persistence::Storage::DictToString(*node.InternalDictionary());
}

class RosterTest : public economy::testing::GameStateTest {
 protected:
  RosterTest() { Build(); }
  ~RosterTest() override { Drop(); }

  // May be called again within a test: the old pair is dropped first, and pointers taken from it
  // are invalid afterwards. Both objects exist before either resolves its dependencies, because
  // the organizers are given pointers to the director and the roster. Default nodes give an empty
  // pair; saved ones restore their events and organizers.
  void Build(persistence::StorageDictionary directorNode = {}, persistence::StorageDictionary rosterNode = {}) {
    Drop();
    director = std::make_unique<LiveEventDirector>(std::move(directorNode));
    roster = std::make_unique<LiveEventRoster>(std::move(rosterNode));
    eventDependencies.RoutineRunner = &runner;
    eventDependencies.RequestableAssets = &assets;
    eventDependencies.PopupManager = &popups;
    organizerDependencies.EventDirector = director.get();
    organizerDependencies.EventRoster = roster.get();
    organizerDependencies.RoutineRunner = &runner;
    organizerDependencies.PopupManager = &popups;
    director->ResolveDependencies(eventDependencies);
    roster->ResolveDependencies(organizerDependencies);
    // Restored organizers get the log before Initialize, so that the hooks it runs are recorded as
    // well.
    for (auto* organizer : roster->FindEventOrganizers<TestOrganizer>()) organizer->log = &log;
    roster->Initialize();
    director->Initialize();
  }
  // Both are released before either is destroyed, and the roster is destroyed first because its
  // organizers work with the director's events. The null checks let the very first Build, made
  // from the constructor, pass through here.
  void Drop() {
    if (director) director->Release();
    if (roster) roster->Release();
    roster.reset();
    director.reset();
  }
  // Gives null when the roster adds nothing new, for instance when an organizer of that identifier
  // takes the specs. Passing false for initialize leaves the organizer unable to move, which gives
  // a test room to add conditions, timers or hooks first.
  TestOrganizer* Create(const std::string& id, bool initialize = true, int reward = 0) {
    auto* organizer = roster->CreateOrUpdateEventOrganizer(TestOrganizer::Type, Specs(id, reward), false);
    auto* typed = dynamic_cast<TestOrganizer*>(organizer);
    if (typed) {
      typed->log = &log;
      if (initialize) typed->Initialize();
    }
    return typed;
  }
  // A new organizer whose event runs.
  TestOrganizer* Running(const std::string& id) {
    auto* organizer = Create(id);
    organizer->TryStartEvent();  // pre-starts
    organizer->TryStartEvent();
    return organizer;
  }
  // Writes the raises of both owners into the log the hooks write to. The subscriptions belong to
  // the current pair, so a test that calls Build has to call this again.
  void FollowRoster() {
    roster->EventOrganizerAddedEvent().Subscribe([this](economy::IEventOrganizer& o) { Note("added", o); });
    roster->EventOrganizerStateChangedEvent().Subscribe([this](economy::IEventOrganizer& o) { Note("changed", o); });
    roster->EventOrganizerRemovedEvent().Subscribe([this](economy::IEventOrganizer& o) { Note("removed", o); });
    director->EventAddedEvent.Subscribe([this](IEventBase& e) { log.push_back("event added " + Id(e)); });
    director->EventRemovedEvent.Subscribe([this](IEventBase& e) { log.push_back("event removed " + Id(e)); });
  }
  static std::string Id(IEventBase& event) { return dynamic_cast<EventBase&>(event).Identifier(); }
  void Note(const char* what, economy::IEventOrganizer& o) {
    // The state is read while the raise is running: an entry such as changed R-1 2 shows that the
    // organizer was already Active when its handlers were called.
    auto& organizer = static_cast<EventOrganizerBase&>(o);
    log.push_back(std::string(what) + " " + organizer.Identifier() + " " + std::to_string(static_cast<int>(organizer.State())));
  }

  testing::TestKindRegistration registration;
  testing::FakeRequestableAssets assets;
  EventDirector::EventDependencies eventDependencies;
  EventOrganizerDependencies organizerDependencies;
  std::unique_ptr<LiveEventDirector> director;
  std::unique_ptr<LiveEventRoster> roster;
  Log log;
};

// Each row takes a new organizer through its setup moves, sets the time left, and then logs one
// single move. The number behind a hook is the state it saw. In the first row OnEventPreStarting
// still sees 0, while the raise and OnEventPreStarted after it see 1, so the state changes between
// the first of them and the other two.
TEST_F(RosterTest, OrganizerStatesRunTheirHooksAroundTheRaise) {
  enum class Move { PreStart, Start, EventEnds, End, Cancel };
  struct Case {
    const char* name;
    // Start stands twice in several rows because the first one merely pre-starts the organizer.
    std::vector<Move> setup;
    // What the organizer reports as its time left when the tested move runs; 0 means that its time
    // is over.
    double duration;
    Move move;
    EventOrganizerState to;
    Log hooks;
  };
  // States in the log: 0 Pending, 1 PreStart, 2 Active, 3 Expired, 4 Ended, 5 Cancelled.
  const Case cases[] = {
      {"pending pre-starts", {}, 60, Move::PreStart, EventOrganizerState::PreStart,
       {"R-1 OnTryPreStartEvent 0", "R-1 OnEventPreStarting 0", "changed R-1 1", "R-1 OnEventPreStarted 1"}},
      {"pre-start starts its event", {Move::PreStart}, 60, Move::Start, EventOrganizerState::Active,
       {"event added R-1", "R-1 OnEventStarting 1", "changed R-1 2", "R-1 OnEventStarted 2"}},
      {"pending start goes through pre-start", {}, 60, Move::Start, EventOrganizerState::PreStart,
       {"R-1 OnTryPreStartEvent 0", "R-1 OnEventPreStarting 0", "changed R-1 1", "R-1 OnEventPreStarted 1"}},
      {"the event leaving expires it", {Move::Start, Move::Start}, 60, Move::EventEnds, EventOrganizerState::Expired,
       {"event removed R-1", "R-1 OnEventExpiring 2", "changed R-1 3", "R-1 OnEventExpired 3"}},
      {"expired ends", {Move::Start, Move::Start, Move::EventEnds}, 60, Move::End, EventOrganizerState::Ended,
       {"R-1 OnTryEndEvent 3", "R-1 OnEventEnding 3", "changed R-1 4", "removed R-1 4"}},
      {"pending without time ends", {}, 0, Move::PreStart, EventOrganizerState::Ended,
       {"R-1 OnEventEnding 0", "changed R-1 4", "removed R-1 4"}},
      {"pending without time ends on end", {}, 0, Move::End, EventOrganizerState::Ended,
       {"R-1 OnEventEnding 0", "changed R-1 4", "removed R-1 4"}},
      {"pre-start without time expires", {Move::PreStart}, 0, Move::Start, EventOrganizerState::Expired,
       {"R-1 OnEventExpiring 1", "changed R-1 3", "R-1 OnEventExpired 3"}},
      {"pending does not end with time left", {}, 60, Move::End, EventOrganizerState::Pending, {}},
      {"active cancels its event first", {Move::Start, Move::Start}, 60, Move::Cancel, EventOrganizerState::Cancelled,
       {"event removed R-1", "R-1 OnCancelling 2", "changed R-1 5", "removed R-1 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    FollowRoster();
    TestOrganizer* organizer = Create("R-1");
    // Owns no share of the organizer, so it shows when the organizer is destroyed without keeping
    // it alive.
    std::weak_ptr<const void> alive = organizer->Lifetime();
    auto run = [&](Move move) {
      switch (move) {
        case Move::PreStart: organizer->TryPreStartEvent(); break;
        case Move::Start: organizer->TryStartEvent(); break;
        case Move::EventEnds: {
          auto* event = static_cast<TestEvent*>(organizer->RunningEvent());
          // The event does not end from Active, so it has to expire first. Its removal from the
          // director is what moves the organizer on.
          event->TryExpireEvent();
          event->TryEndEvent();
          break;
        }
        case Move::End: organizer->TryEndEvent(); break;
        case Move::Cancel: organizer->Cancel(); break;
      }
    };
    for (Move move : c.setup) run(move);
    // Set after the setup, since a duration of 0 would already change the setup moves: a Pending
    // organizer without time ends instead of pre-starting, and the row for PreStart could not be
    // reached.
    organizer->duration = c.duration;
    log.clear();
    run(c.move);
    EXPECT_EQ(log, c.hooks);
    const bool removed = c.to == EventOrganizerState::Ended || c.to == EventOrganizerState::Cancelled;
    EXPECT_EQ(roster->Count(), removed ? 0u : 1u);
    // For a removed organizer the log has already given the final state, in the number behind its
    // last entry.
    if (!removed) {
      EXPECT_EQ(organizer->State(), c.to);
    }
    // Cancelling the organizer takes its running event out of the director as well.
    if (c.move == Move::Cancel) {
      EXPECT_EQ(director->Count(), 0u);
    }
    // A removed organizer lives until the roster's outermost call is over, then goes.
    roster->Serialize();
    EXPECT_EQ(alive.expired(), removed);
  }
}

TEST_F(RosterTest, NothingMovesBeforeInitializeAndCancelIsFinal) {
  FollowRoster();
  TestOrganizer* organizer = Create("R-1", false);
  organizer->TryPreStartEvent();
  organizer->TryStartEvent();
  organizer->TryEndEvent();
  EXPECT_EQ(organizer->State(), EventOrganizerState::Pending);
  organizer->Initialize();
  // The repeated call does nothing, which the single OnInitialize entry below confirms.
  organizer->Initialize();
  EXPECT_EQ(std::count(log.begin(), log.end(), "R-1 OnInitialize 0"), 1);
  log.clear();
  organizer->Cancel();
  EXPECT_EQ(log, (Log{"R-1 OnCancelling 0", "changed R-1 5", "removed R-1 5"}));
  // Until the roster's next call it is parked, not destroyed: a second cancel changes nothing.
  organizer->Cancel();
  // Still the three entries from before: neither the hook nor the raises ran again.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(roster->Count(), 0u);
}

TEST_F(RosterTest, UpdateSpecsInPlaceOrRefused) {
  // Carries the same identifier as the organizer, so a refusal can come only from the class of the
  // specs and not from a different identifier.
  struct OtherSpecs final : IEventOrganizerSpecs {
    std::string id = "R-1";
    TestSpecs specs{"R-1", ""};
    const std::string& Identifier() const override { return id; }
    const EventSpecs& GetEventSpecs() const override { return specs; }
    bool Equals(const IEventOrganizerSpecs&) const override { return false; }
    persistence::StorageDictionary Serialize() const override { return {}; }
  };
  struct Case {
    const char* name;
    bool running;
    bool organizerAccepts;
    bool eventAccepts;
    int reward;
    bool other;
    bool answer;
    // The rewards that updates replaced, one entry for each update taken: {0} is one update away
    // from reward 0, and an empty list means that none was taken.
    std::vector<int> organizerUpdates;
    std::vector<int> eventUpdates;
  };
  const Case cases[] = {
      {"not of the kind", false, true, true, 5, true, false, {}, {}},
      {"equal", true, true, true, 0, false, true, {}, {}},
      {"taken without an event", false, true, true, 5, false, true, {0}, {}},
      {"taken with the event", true, true, true, 5, false, true, {0}, {0}},
      {"refused by the organizer", true, false, true, 5, false, false, {}, {}},
      {"refused by the event", true, true, false, 5, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    TestOrganizer* organizer = Create("R-1");
    if (c.running) {
      organizer->TryStartEvent();
      organizer->TryStartEvent();
      // Set on the event itself, because an organizer with a running event needs the consent of
      // both.
      static_cast<TestEvent*>(organizer->RunningEvent())->acceptSpecs = c.eventAccepts;
    }
    organizer->acceptSpecs = c.organizerAccepts;
    const bool answer = c.other ? organizer->UpdateSpecs(OtherSpecs()) : organizer->UpdateSpecs(Specs("R-1", c.reward));
    EXPECT_EQ(answer, c.answer);
    // In the last row the organizer is willing and the event is not, and the organizer's list
    // stays empty too. The event's refusal thus counts before the organizer stores anything, and
    // the two cannot drift apart.
    EXPECT_EQ(organizer->updatedFrom, c.organizerUpdates);
    EXPECT_EQ(organizer->Specs().Specs.Reward, answer && !c.other ? c.reward : 0);
    if (c.running) {
      auto* event = static_cast<TestEvent*>(organizer->RunningEvent());
      EXPECT_EQ(event->updatedFrom, c.eventUpdates);
      if (!c.eventUpdates.empty()) {
        // In the row where the running event takes the update, its timer has to read 1800 seconds
        // within one afterwards.
        EXPECT_NEAR(event->EventProcess()->RemainingTimeSeconds(), 1800, 1);
      }
    }
  }
}

// The call answers with an organizer only when it has added one. Null therefore covers equal
// specs, specs taken in place and an unknown type alike, and it takes the count, the reward and
// the log to tell them apart.
TEST_F(RosterTest, CreateOrUpdateAddsTakesOrReplaces) {
  FollowRoster();
  TestOrganizer* first = Running("R-1");
  log.clear();
  // Equal specs: nothing new.
  EXPECT_EQ(roster->CreateOrUpdateEventOrganizer(TestOrganizer::Type, Specs("R-1"), true), nullptr);
  // Taken in place.
  EXPECT_EQ(roster->CreateOrUpdateEventOrganizer(TestOrganizer::Type, Specs("R-1", 3), true), nullptr);
  EXPECT_EQ(roster->Count(), 1u);
  EXPECT_EQ(first->Specs().Specs.Reward, 3);
  // An update in place is silent: nothing is added, changed or removed as far as the handlers can
  // see.
  EXPECT_EQ(log, Log{});
  // Refused: the old one and its event go before the new one is added.
  first->acceptSpecs = false;
  // From here on first is out of the roster and must not be used. Its replacement starts over as
  // Pending and inherits neither the event nor the participation.
  auto* replaced = roster->CreateOrUpdateEventOrganizer(TestOrganizer::Type, Specs("R-1", 4), true);
  ASSERT_NE(replaced, nullptr);
  // The event is cancelled and removed before the organizer's hook runs; the new one is added last.
  EXPECT_EQ(log, (Log{"event removed R-1", "R-1 OnCancelling 2", "changed R-1 5", "removed R-1 5", "added R-1 0"}));
  EXPECT_EQ(roster->Count(), 1u);
  EXPECT_EQ(director->Count(), 0u);
  EXPECT_EQ(replaced->State(), EventOrganizerState::Pending);
  EXPECT_FALSE(replaced->ParticipatedInEvent());
  // A new identifier of an unknown type makes nothing.
  EXPECT_EQ(roster->CreateOrUpdateEventOrganizer(foundation::EventType::ZovUzid, Specs("R-2"), true), nullptr);
  EXPECT_EQ(roster->Count(), 1u);
}

// An event without an end timer comes ahead of timed ones as long as the state is not asked for.
// With 600, expired and 300, GetEvent picks the expired R-2; GetActiveEvent skips it and prefers
// 300 over 600, which is R-3.
TEST_F(RosterTest, DirectorQueriesPreferTheLeastTimeLeftAndKeepOrderOnTies) {
  struct Case {
    const char* name;
    std::vector<double> durations;  // negative: expired (no end timer)
    const char* anyWinner;
    const char* activeWinner;
  };
  const Case cases[] = {
      {"less time wins", {600, 300, 900}, "R-2", "R-2"},
      {"an expired one wins without a state filter", {600, -1, 300}, "R-2", "R-3"},
      {"ties keep list order", {300, 300, 300}, "R-1", "R-1"},
      {"expired ties keep list order", {-1, -1, 300}, "R-1", "R-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    int n = 0;
    for (double duration : c.durations) {
      const std::string id = "R-" + std::to_string(++n);
      auto* event = static_cast<TestEvent*>(
          director->StartEvent(TestEvent::Type, duration < 0 ? 60 : duration, TestSpecs(id, "")));
      ASSERT_NE(event, nullptr);
      // The event starts with 60 seconds and is expired by hand, which takes its timer away.
      if (duration < 0) event->TryExpireEvent();
    }
    EXPECT_EQ(director->GetEvent<TestEvent>()->Identifier(), c.anyWinner);
    EXPECT_EQ(director->GetActiveEvent<TestEvent>()->Identifier(), c.activeWinner);
    // The query by type does not filter by state either, so it has to agree with GetEvent.
    EventBase* byType = nullptr;
    EXPECT_TRUE(director->TryGetEventByType(TestEvent::Type, byType));
    EXPECT_EQ(byType->Identifier(), c.anyWinner);
    EXPECT_TRUE(director->HasActiveEvent(TestEvent::Type));
    EXPECT_FALSE(director->HasActiveEvent(foundation::EventType::ZovUzid));
    EventBase* missing = nullptr;
    EXPECT_FALSE(director->TryGetEventById("R-9", missing));
    EXPECT_EQ(director->GetEvents().size(), c.durations.size());
  }
}

TEST_F(RosterTest, IsFirstAwaitingOrdersByEndTimerWithTiesInListOrder) {
  TestOrganizer* a = Create("R-1");
  TestOrganizer* b = Create("R-2");
  TestOrganizer* c = Create("R-3");
  // R-2 and R-3 tie at 300 seconds, and R-2 wins by its earlier place in the list. Once the filter
  // leaves R-2 out, R-3 is first, as its 300 come before the 600 of R-1.
  a->StartEndProcess(600);
  b->StartEndProcess(300);
  c->StartEndProcess(300);
  EXPECT_TRUE(roster->IsFirstAwaitingEventOrganizer<TestOrganizer>(*b));
  EXPECT_FALSE(roster->IsFirstAwaitingEventOrganizer<TestOrganizer>(*c));
  EXPECT_TRUE(roster->IsFirstAwaitingEventOrganizer<TestOrganizer>(
      *c, [b](const TestOrganizer& o) { return &o != b; }));
  EXPECT_TRUE(roster->EventOrganizerExists<TestOrganizer>());
  EXPECT_EQ(roster->FindEventOrganizerById<TestOrganizer>("R-3"), c);
  EXPECT_FALSE(roster->HasAnyActiveEvent({}));
  c->TryStartEvent();
  c->TryStartEvent();
  EXPECT_TRUE(roster->HasAnyActiveEvent({}));
  // Types in the list are left out of the question, so the running test event does not count and
  // the answer turns to false.
  EXPECT_FALSE(roster->HasAnyActiveEvent({TestOrganizer::Type}));
  // The test kind is not time-based: never scheduled.
  EXPECT_FALSE(roster->HasScheduledEvents({}));
}

TEST_F(RosterTest, FactoryErrorsAnswerNone) {
  // Removes the kinds the fixture registered, so the four calls below meet a factory that knows no
  // type.
  EventFactory::ResetForTests();
  EXPECT_EQ(EventFactory::ConstructEvent(TestEvent::Type, 60, TestSpecs("R-1", ""), eventDependencies), nullptr);
  EXPECT_EQ(EventFactory::ConstructEventOrganizer(TestOrganizer::Type, Specs("R-1"), organizerDependencies), nullptr);
  EXPECT_EQ(EventFactory::ConstructEvent(persistence::StorageDictionary()), nullptr);
  EXPECT_EQ(EventFactory::ConstructEventOrganizer(persistence::StorageDictionary()), nullptr);
  EventFactory::RegisterTypes<TestOrganizer, TestEvent>();
  // Specs of another class and a node of another type are refused like an unknown type.
  EXPECT_EQ(EventFactory::ConstructEvent(TestEvent::Type, 60, EventSpecs("R-1", ""), eventDependencies), nullptr);
  persistence::StorageDictionary wrongState;
  wrongState.Set(EventOrganizerBase::EventTypeKey, static_cast<int32_t>(TestOrganizer::Type));
  // The type is known here, so it is the state that gets the node refused: 17 names none of the
  // six states, and there is no fallback to Pending.
  wrongState.Set(EventOrganizerBase::StateKey, 17);
  EXPECT_EQ(EventFactory::ConstructEventOrganizer(wrongState), nullptr);
  // With the right type and the right class the factory does build, so the refusals above do not
  // come from a failed registration.
  EXPECT_NE(EventFactory::ConstructEventOrganizer(TestOrganizer::Type, Specs("R-1"), organizerDependencies), nullptr);
}

TEST_F(RosterTest, RestoreRebindsToTheRunningEventOrMovesOn) {
  TestOrganizer* running = Running("R-1");
  Running("R-2");
  // Cancelling the event and not the organizer leaves the organizer in the roster as Expired.
  Running("R-3")->RunningEvent()->Cancel();  // Expired, participated
  ASSERT_EQ(running->State(), EventOrganizerState::Active);
  persistence::StorageDictionary directorNode = director->Serialize();
  persistence::StorageDictionary rosterNode = roster->Serialize();
  // Drop R-2's event from the director's save: its organizer finds none.
  auto* events = directorNode.InternalDictionary()->find(LiveEventDirector::EventsKey)->second.AsList();
  // The event of R-3 has already left the director, so the saved list holds R-1 and R-2, and index
  // 1 is R-2.
  events->items.erase(events->items.begin() + 1, events->items.begin() + 2);
  // Build destroys the first pair, and running with it, so the organizers are looked up again by
  // identifier.
  Build(directorNode, rosterNode);
  auto* one = roster->FindEventOrganizerById<TestOrganizer>("R-1");
  auto* two = roster->FindEventOrganizerById<TestOrganizer>("R-2");
  auto* three = roster->FindEventOrganizerById<TestOrganizer>("R-3");
  ASSERT_TRUE(one && two && three);
  EXPECT_EQ(one->State(), EventOrganizerState::Active);
  ASSERT_NE(one->RunningEvent(), nullptr);
  EXPECT_EQ(one->RunningEvent()->Identifier(), "R-1");
  // An organizer saved as Active whose event is not found cannot go on and moves to Expired. R-3
  // was saved as Expired and simply stays so.
  EXPECT_EQ(two->State(), EventOrganizerState::Expired);
  EXPECT_EQ(three->State(), EventOrganizerState::Expired);
  // The re-bound event still moves its organizer on.
  one->RunningEvent()->Cancel();
  EXPECT_EQ(one->State(), EventOrganizerState::Expired);
}

TEST_F(RosterTest, EntriesNoKindReadsAreKeptVerbatimInTheirPlace) {
  Create("R-1");
  Create("R-2");
  persistence::StorageDictionary rosterNode = roster->Serialize();
  // This is the list inside the node and not a copy, so the edits below change what Build will
  // read.
  auto* list = rosterNode.InternalDictionary()->find(LiveEventRoster::EventOrganizersKey)->second.AsList();
  persistence::StorageDictionary unknown;
  unknown.Set(EventOrganizerBase::EventTypeKey, 99);
  unknown.Set("Whatever", std::string("kept"));
  persistence::StorageDictionary refused;
  refused.Set(EventOrganizerBase::EventTypeKey, static_cast<int32_t>(TestOrganizer::Type));
  refused.Set(EventOrganizerBase::StateKey, 42);
  std::vector<persistence::SaveValue> items(list->items.begin(), list->items.end());
  items.insert(items.begin() + 1, persistence::SaveValue(unknown.InternalDictionary()));
  items.push_back(persistence::SaveValue(int32_t{7}));
  items.push_back(persistence::SaveValue(refused.InternalDictionary()));
  // The list now holds R-1, the entry of type 99, R-2, the number 7 and the node with state 42:
  // five entries, of which two become organizers.
  list->items = items;
  const std::string before = Text(rosterNode);
  Build({}, rosterNode);
  EXPECT_EQ(roster->Count(), 2u);
  // The text has to match exactly, so the three entries that became no organizer are written back
  // unchanged, one between the organizers and two after them.
  EXPECT_EQ(Text(roster->Serialize()), before);
  // A wrong-kind list reads as empty.
  persistence::StorageDictionary wrong;
  wrong.Set(LiveEventRoster::EventOrganizersKey, 5);
  Build({}, wrong);
  EXPECT_EQ(roster->Count(), 0u);
}

TEST_F(RosterTest, AHandlerCancellingAnotherDuringInitializeIsSkipped) {
  Create("R-1", false);
  Create("R-2", false);
  Create("R-3", false);
  persistence::StorageDictionary rosterNode = roster->Serialize();
  // Build would initialize the roster straight away and leave no moment to set onInitialize, so
  // the new pair is put together by hand.
  Drop();
  director = std::make_unique<LiveEventDirector>(persistence::StorageDictionary());
  roster = std::make_unique<LiveEventRoster>(rosterNode);
  organizerDependencies.EventDirector = director.get();
  organizerDependencies.EventRoster = roster.get();
  director->ResolveDependencies(eventDependencies);
  roster->ResolveDependencies(organizerDependencies);
  auto organizers = roster->FindEventOrganizers<TestOrganizer>();
  ASSERT_EQ(organizers.size(), 3u);
  for (auto* o : organizers) o->log = &log;
  // R-3 initializes first (last to first) and cancels R-2 from its hook.
  TestOrganizer* second = organizers[1];
  // The roster frees R-2 before its Initialize returns, so second must not be followed afterwards;
  // this weak pointer can still be asked.
  std::weak_ptr<const void> secondAlive = second->Lifetime();
  organizers[2]->onInitialize = [second](TestOrganizer&) { second->Cancel(); };
  roster->Initialize();
  EXPECT_TRUE(secondAlive.expired());
  // R-2 was due right after R-3 but was cancelled before its turn, so its hook must not run. R-1,
  // last in line, still has to get its own.
  EXPECT_EQ(std::count(log.begin(), log.end(), "R-2 OnInitialize 0"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "R-1 OnInitialize 0"), 1);
  EXPECT_EQ(roster->Count(), 2u);
}

TEST_F(RosterTest, AKindThatFailsToStartIsCancelledAndTheOrganizerWaits) {
  FollowRoster();
  // The handler throws in the middle of the start. The exception must not get out of
  // TryStartEvent, and the half-started event has to be taken back with its removal raised.
  director->EventAddedEvent.Subscribe([](IEventBase&) { throw std::runtime_error("no room"); });
  TestOrganizer* organizer = Create("R-1");
  organizer->TryStartEvent();
  organizer->TryStartEvent();
  // The organizer goes on waiting in PreStart and does not expire, even though its event was
  // removed.
  EXPECT_EQ(organizer->State(), EventOrganizerState::PreStart);
  EXPECT_EQ(director->Count(), 0u);
  EXPECT_NE(std::find(log.begin(), log.end(), "event removed R-1"), log.end());
  // The failed event must not reach the save either, or a restore would bring it back.
  persistence::StorageDictionary saved = director->Serialize();
  EXPECT_EQ(saved.InternalDictionary()->find(LiveEventDirector::EventsKey)->second.AsList()->items.size(), 0u);
}

TEST_F(RosterTest, AnOrganizerCancelledFromItsOwnRaiseLivesUntilTheCallReturns) {
  TestOrganizer* organizer = Create("R-1");
  std::weak_ptr<const void> alive = organizer->Lifetime();
  // This runs inside the second TryStartEvent, so the organizer cancels itself while its own
  // method is still on the stack. Destroying it at that moment would leave the method working on
  // freed memory.
  organizer->onStarted = [](TestOrganizer& self) { self.Cancel(); };
  organizer->TryStartEvent();
  organizer->TryStartEvent();
  EXPECT_EQ(roster->Count(), 0u);
  EXPECT_EQ(director->Count(), 0u);
  // An outermost roster call made after the organizer's own has returned, which lets the parked
  // organizer go.
  roster->Serialize();
  EXPECT_TRUE(alive.expired());
}

TEST_F(RosterTest, AnElementLeavingOutsideItsOwnersCallsOutlivesAnOwnerCallNestedInItsRaise) {
  // The end comes from the event's own timer or gate, outside any director call; a handler of its
  // removal starts the next event, which is a whole director call inside the ending one's raise.
  auto* first = static_cast<TestEvent*>(director->StartEvent(TestEvent::Type, 60, TestSpecs("R-1", "")));
  ASSERT_NE(first, nullptr);
  std::weak_ptr<const void> firstAlive = first->Lifetime();
  bool aliveAfterNestedStart = false;
  director->EventRemovedEvent.Subscribe([&](IEventBase&) {
    // Count is already 0 while the raise for R-1 is running, because an event leaves the list
    // before its removal is raised. That lets the handler start R-2 at once.
    if (director->Count() == 0) director->StartEvent(TestEvent::Type, 60, TestSpecs("R-2", ""));
    aliveAfterNestedStart = !firstAlive.expired();
  });
  first->TryExpireEvent();
  first->TryEndEvent();
  EXPECT_TRUE(aliveAfterNestedStart);
  // No director call has come since TryEndEvent returned, so the event is still parked.
  EXPECT_FALSE(firstAlive.expired());
  EXPECT_EQ(director->Count(), 1u);
  // The save comes outside the event's call and lets it go.
  director->Serialize();
  EXPECT_TRUE(firstAlive.expired());

  // Likewise an organizer leaving the roster from its own cancel, while a handler of its removal
  // adds the next organizer through the roster.
  TestOrganizer* leaving = Create("R-3");
  ASSERT_NE(leaving, nullptr);
  std::weak_ptr<const void> leavingAlive = leaving->Lifetime();
  bool organizerAliveAfterNestedCall = false;
  roster->EventOrganizerRemovedEvent().Subscribe([&](economy::IEventOrganizer&) {
    // The lookup keeps the handler from asking for R-4 a second time.
    if (roster->FindOrganizerById("R-4") == nullptr) Create("R-4");
    organizerAliveAfterNestedCall = !leavingAlive.expired();
  });
  leaving->Cancel();
  EXPECT_TRUE(organizerAliveAfterNestedCall);
  EXPECT_NE(roster->FindOrganizerById("R-4"), nullptr);
  roster->Serialize();
  EXPECT_TRUE(leavingAlive.expired());
}

TEST_F(RosterTest, EndedEventsAreReportedAndCancelledOnesAreNot) {
  app::TelemetryRecorder recorder;
  // Install hands back what was installed before. It has to be put back before recorder goes out
  // of scope, or the analytics would be left with a pointer to a dead object.
  app::IAnalytics* previous = app::Analytics::Install(&recorder);
  FollowRoster();
  auto* ended = static_cast<TestEvent*>(director->StartEvent(TestEvent::Type, 60, TestSpecs("R-1", "")));
  auto* cancelled = director->StartEvent(TestEvent::Type, 60, TestSpecs("R-2", ""));
  ended->TryExpireEvent();
  ended->TryEndEvent();
  cancelled->Cancel();
  EXPECT_EQ(log, (Log{"event added R-1", "event added R-2", "event removed R-1", "event removed R-2"}));
  EXPECT_EQ(director->Count(), 0u);
  app::Analytics::Install(previous);
  // Both events have a start entry, but R-2, which was cancelled, has no completion. The test kind
  // appears under the name of its event type.
  EXPECT_EQ(recorder.Texts("Analytics"),
            (std::vector<std::string>{"Analytics.EventStarted(R-1, MunchingMadness)",
                                      "Analytics.EventStarted(R-2, MunchingMadness)",
                                      "Analytics.EventCompleted(R-1, MunchingMadness)"}));
}

TEST_F(RosterTest, RosterCheckerFollowsOrganizersBothWays) {
  int changes = 0;
  for (bool shouldExist : {true, false}) {
    SCOPED_TRACE(shouldExist);
    Build();
    changes = 0;
    auto checker = std::make_shared<EventRosterConditionChecker<TestOrganizer>>(
        *roster, [](const TestOrganizer& o) { return o.State() == EventOrganizerState::Active; }, shouldExist,
        [&changes] { ++changes; });
    checker->Enable();
    // No organizer exists yet, so asking for an Active one fails and asking for none is met from
    // the start.
    EXPECT_EQ(checker->ConditionsMet(), !shouldExist);
    TestOrganizer* organizer = Running("R-1");
    EXPECT_EQ(checker->ConditionsMet(), shouldExist);
    organizer->Cancel();
    EXPECT_EQ(checker->ConditionsMet(), !shouldExist);
    // In both rows the answer turns twice, once when the organizer goes Active and once when it
    // leaves. The row that asks for absence is already met after Enable and counts one change
    // more.
    EXPECT_EQ(changes, shouldExist ? 2 : 3);
    checker->Release();
    // R-2 is Active now, which would turn the answer in both rows, but a released checker keeps
    // the last one it had.
    Running("R-2");
    EXPECT_EQ(checker->ConditionsMet(), !shouldExist);
  }
}

TEST_F(RosterTest, FirstActivatableWithdrawsItsAnswerForARivalEndingSooner) {
  bool handAnswer = false;
  int evaluations = 0;
  // Left uninitialized so that its timer and both conditions are in place before it can make a
  // move.
  TestOrganizer* first = Create("R-1", false);
  first->StartEndProcess(600);
  std::shared_ptr<ConditionUtilityBase> checker;
  // The factory also keeps the checker in a local, so the test can question it directly while the
  // organizer's condition set uses it.
  first->TryPreStartConditions().AddCondition([&](std::function<void()> changed) {
    checker = std::make_shared<FirstActivatableEventOfTypeConditionChecker<TestOrganizer>>(*roster, *first, changed);
    return checker;
  });
  // handAnswer stays false to the end, so the gate does not open and both organizers remain
  // Pending while the turn passes between them.
  first->TryPreStartConditions().AddCondition(MakeCondition<testing::HandChecker>(&handAnswer, &evaluations));
  first->Initialize();
  first->TryPreStartEvent();
  // Met and disabled while the hand checker waits.
  ASSERT_TRUE(checker->ConditionsMet());
  EXPECT_FALSE(checker->Enabled());
  EXPECT_EQ(first->State(), EventOrganizerState::Pending);
  // A rival that ends sooner and waits on the same kind of checker takes the turn.
  TestOrganizer* rival = Create("R-2", false);
  // Its 300 seconds against the 600 of R-1 put the rival first in line.
  rival->StartEndProcess(300);
  rival->TryPreStartConditions().AddCondition(
      MakeCondition<FirstActivatableEventOfTypeConditionChecker<TestOrganizer>>(*roster, *rival));
  rival->TryPreStartConditions().AddCondition(MakeCondition<testing::HandChecker>(&handAnswer, &evaluations));
  rival->Initialize();
  rival->TryPreStartEvent();
  // The checker had passed and was disabled, yet it takes its answer back: it still reacts to what
  // happens in the roster. Without that, R-1 could pre-start out of turn once the hand checker
  // gave way.
  EXPECT_FALSE(checker->ConditionsMet());
  EXPECT_EQ(first->State(), EventOrganizerState::Pending);
  // Released, it listens no more.
  checker->Release();
  rival->Cancel();
  // With the rival gone R-1 would be first again, but the released checker no longer looks.
  EXPECT_FALSE(checker->ConditionsMet());
}

TEST_F(RosterTest, TheTutorialsSeeTheRunningEventsThroughTheirPort) {
  TutorialEventDirector tutorials(*director);
  std::vector<std::string> seen;
  tutorials.EventAddedEvent().Subscribe([&seen](foundation::EventBase&) { seen.push_back("added"); });
  tutorials.EventRemovedEvent().Subscribe([&seen](foundation::EventBase&) { seen.push_back("removed"); });
  EXPECT_FALSE(tutorials.HasActiveEvent(TestEvent::Type));
  auto* later = director->StartEvent(TestEvent::Type, 600, TestSpecs("R-1", ""));
  auto* sooner = director->StartEvent(TestEvent::Type, 300, TestSpecs("R-2", ""));
  EXPECT_TRUE(tutorials.HasActiveEvent(TestEvent::Type));
  // Both events are running, and the one with 300 seconds left comes before the one with 600. A
  // null filter lets both through; the filter that leaves out the sooner one makes the later one
  // answer.
  EXPECT_EQ(tutorials.GetActiveEvent(TestEvent::Type, nullptr), sooner);
  EXPECT_EQ(tutorials.GetActiveEvent(TestEvent::Type, [sooner](const foundation::EventBase& e) { return &e != sooner; }),
            later);
  EXPECT_EQ(tutorials.GetActiveEvent(foundation::EventType::ZovUzid, nullptr), nullptr);
  later->Cancel();
  EXPECT_EQ(seen, (std::vector<std::string>{"added", "added", "removed"}));
}


// A milestone event as the walker balloons see it: the test event's model with no boosts.
class TestMilestonesEvent final : public EventBaseOf<TestSpecs>, public walkers::IWalkerMilestonesEvent {
 public:
  TestMilestonesEvent(double duration, TestSpecs specs, const Dependencies& dependencies)
      : EventBaseOf(duration, std::move(specs), dependencies) {}
  // The same type as TestEvent, so one registered kind can make either class.
  foundation::EventType EventType() const override { return TestEvent::Type; }
  // The qualified name calls the base's version; without it the method would call itself without
  // end.
  RequestableAsset* EventAsset() const override { return EventBaseOf::EventAsset(); }
  walkers::IMilestonesEventBoostsModule* BoostsModule() override { return nullptr; }

 protected:
  // The hooks do nothing, as this event merely has to run and be found; unlike TestEvent it keeps
  // no list of them.
  void OnExpiring() override {}
  void OnExpired() override {}
  void OnEnded() override {}
  void OnCancelled() override {}
  bool CanUpdateSpecs(const TestSpecs&) const override { return true; }
  void OnSpecsUpdated(const TestSpecs&) override {}
};

TEST_F(RosterTest, TheWalkersFindTheFirstOrganizerRunningAMilestoneEvent) {
  // The test kind, whose events of reward 1 are milestone events.
  EventFactory::Kind kind;
  kind.NewEvent = [](double duration, const EventSpecs& specs,
                     const EventBase::Dependencies& dependencies) -> std::unique_ptr<EventBase> {
    // A cast to a reference throws std::bad_cast when the specs are of another class, so no event
    // is made from them.
    const auto& typed = dynamic_cast<const TestSpecs&>(specs);
    if (typed.Reward == 1) return std::make_unique<TestMilestonesEvent>(duration, typed, dependencies);
    return std::make_unique<TestEvent>(duration, typed, dependencies);
  };
  kind.NewOrganizer = [](const IEventOrganizerSpecs& specs,
                         const EventOrganizerDependencies& dependencies) -> std::unique_ptr<EventOrganizerBase> {
    return std::make_unique<TestOrganizer>(dynamic_cast<const TestOrganizerSpecs&>(specs), dependencies);
  };
  // Takes the place of the kind the fixture registered under this type, and so has to come before
  // the first event starts.
  EventFactory::Register(TestOrganizer::Type, kind);
  walkers::IWalkerEventRoster& walkers = *roster;
  auto milestones = [](const walkers::IWalkerEventOrganizer& o) { return o.MilestonesEvent() != nullptr; };
  EXPECT_EQ(walkers.FindEventOrganizer(milestones), nullptr);

  // Does the work of Running with a reward added. The reward travels through the organizer's specs
  // into those of the event, where NewEvent chooses the class by it.
  auto start = [this](const std::string& id, int reward) {
    TestOrganizer* organizer = Create(id, true, reward);
    organizer->TryStartEvent();
    organizer->TryStartEvent();
    return organizer;
  };
  TestOrganizer* plain = start("R-1", 0);
  // Has the reward of a milestone event but is not started. With no running event it has nothing
  // to offer, so the search passes it by although it stands ahead of R-3.
  TestOrganizer* waiting = Create("R-2", true, 1);
  TestOrganizer* first = start("R-3", 1);
  TestOrganizer* second = start("R-4", 1);
  ASSERT_EQ(first->State(), EventOrganizerState::Active);
  EXPECT_EQ(plain->MilestonesEvent(), nullptr);
  EXPECT_EQ(waiting->MilestonesEvent(), nullptr);
  // The first in roster order, with its running event and the live events' earning reason.
  walkers::IWalkerEventOrganizer* found = walkers.FindEventOrganizer(milestones);
  ASSERT_EQ(found, static_cast<walkers::IWalkerEventOrganizer*>(first));
  // The running event is held by its event base, and the dynamic_cast crosses over to the walkers'
  // interface. For a plain TestEvent the same cast gives null.
  EXPECT_EQ(found->MilestonesEvent(), dynamic_cast<walkers::IWalkerMilestonesEvent*>(first->RunningEvent()));
  EXPECT_EQ(found->EarnedReason(), foundation::CurrenciesEarnedReason::LiveOpsEvent);
  // Once it is gone the next one answers; none passes a predicate none meets.
  first->Cancel();
  // R-1 runs an event of the other class and R-2 still waits, so the search goes on to R-4.
  EXPECT_EQ(walkers.FindEventOrganizer(milestones), static_cast<walkers::IWalkerEventOrganizer*>(second));
  EXPECT_EQ(walkers.FindEventOrganizer([](const walkers::IWalkerEventOrganizer&) { return false; }), nullptr);
}

}  // namespace
}  // namespace fernwake::events
