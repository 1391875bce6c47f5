/*
 * Checks the standing queries that tell other code which event or organizer answers at the moment,
 * and whom they name when that answer changes. A query is asked for once, keeps following the
 * director or the roster, and raises with the old answer as its argument. The first fixture starts
 * real multiplier events in the director by hand; the second moves test organizers through the
 * roster, where the state counts before the list order. In both, the querier is built on a
 * director and a roster that must stay alive for as long as it follows them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/state/game_state_fixture.h"
#include "events/director/event_factory.h"
#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/model/event_dependencies.h"
#include "events/queries/event_querier.h"
#include "events/test_event.h"
#include "events/test_organizer.h"

namespace fernwake::events {
namespace {

using foundation::decimal;
using foundation::EmergencyExpansionsDiscountType;
using foundation::EventType;
using foundation::MunchingMadnessFoodType;

// Ties the registration to the lifetime of a fixture. The factory is shared by the whole process,
// so without the reset these kinds would still be registered when the next test begins.
struct KindsForQueries {
  KindsForQueries() { RegisterMultiplierEventKinds(); }
  ~KindsForQueries() { EventFactory::ResetForTests(); }
};

std::string Id(const foundation::EventBase* event) {
  // The port's event type is cast back to the running event to reach its identifier. A null
  // pointer casts to null, so no event and an event of another class both read as none.
  auto* running = dynamic_cast<const EventBase*>(event);
  return running != nullptr ? running->Identifier() : "none";
}

// A director running the two multiplier kinds, started by hand with the test's durations.
class EventQuerierTest : public economy::testing::GameStateTest {
 protected:
  EventQuerierTest() {
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
    director.ResolveDependencies(dependencies);
    director.Initialize();
    roster.Initialize();
  }
  // The querier lets go first, while the director and the roster it follows are still in use. A
  // test may have released some of them already, so a second Release has to be harmless.
  ~EventQuerierTest() override {
    querier.Release();
    director.Release();
    roster.Release();
  }

  // The asset key is left empty and the factor becomes the multiplier of the one given discount
  // type.
  EventBase* Expansions(const std::string& id, EmergencyExpansionsDiscountType type, double seconds, double factor = 0.5) {
    return director.StartEvent(EventType::EmergencyExpansions, seconds,
                               EmergencyExpansionsEventSpecs(id, "", decimal::FromDouble(factor), type));
  }
  EventBase* Food(const std::string& id, MunchingMadnessFoodType type, double seconds) {
    return director.StartEvent(EventType::MunchingMadness, seconds, MunchingMadnessEventSpecs(id, "", decimal(2), type));
  }
  // The clock moves first; the single step after it is when the timers see the new time.
  void Step(double seconds) {
    clock.Advance(seconds);
    fx.Step(1);
  }

  // Members are built from top to bottom and destroyed in reverse. The registration therefore has
  // to stay above the director, and the querier below the director and the roster, to which it is
  // bound on construction.
  KindsForQueries registration;
  testing::FakeRequestableAssets assets;
  EventDirector::EventDependencies dependencies;
  LiveEventDirector director{persistence::StorageDictionary()};
  LiveEventRoster roster{persistence::StorageDictionary()};
  EventQuerier querier{director, roster};
};

TEST_F(EventQuerierTest, TypedQueriesAnswerTheirOwnAspectAndTheClassQueryTheOneWithLessTimeLeft) {
  // The queries are made before any event starts, so the answers below also show that a query
  // keeps up with later starts.
  auto timer = querier.GetEmergencyExpansionsEventByDiscountType(EmergencyExpansionsDiscountType::TimerDuration);
  auto cash = querier.GetEmergencyExpansionsEventByDiscountType(EmergencyExpansionsDiscountType::CashCost);
  auto shovel = querier.GetEmergencyExpansionsEventByDiscountType(EmergencyExpansionsDiscountType::ShovelCost);
  auto any = querier.GetActiveEventQuery<EmergencyExpansionsEvent>();
  Expansions("R-1", EmergencyExpansionsDiscountType::TimerDuration, 600);
  Expansions("R-2", EmergencyExpansionsDiscountType::CashCost, 300, 0.8);

  EXPECT_EQ(Id(timer->ActiveEvent()), "R-1");
  EXPECT_EQ(Id(cash->ActiveEvent()), "R-2");
  EXPECT_EQ(shovel->ActiveEvent(), nullptr);
  // R-2 has 300 seconds left against the 600 of R-1, so it answers for the class whatever its
  // discount type.
  EXPECT_EQ(any->ActiveEvent()->Identifier(), "R-2");
  // The port's answer carries the multiplier its readers apply; another aspect reads 1.
  EXPECT_EQ(cash->ActiveEvent()->Specs().GetMultiplier(EmergencyExpansionsDiscountType::CashCost), decimal::FromDouble(0.8));
  EXPECT_EQ(cash->ActiveEvent()->Specs().GetMultiplier(EmergencyExpansionsDiscountType::TimerDuration), decimal(1));
  // By type the port maps to the class query.
  EXPECT_EQ(Id(querier.GetActiveEventQuery(EventType::EmergencyExpansions)->ActiveEvent()), "R-2");
  EXPECT_EQ(querier.GetActiveEventQuery(EventType::MunchingMadness)->ActiveEvent(), nullptr);
  EXPECT_TRUE(querier.HasActiveEvent<EmergencyExpansionsEvent>());
  EXPECT_FALSE(querier.HasActiveEvent<MunchingMadnessEvent>());
}

TEST_F(EventQuerierTest, TheSameQuestionGetsTheSameQuery) {
  // Equal questions have to give the same query, so that all who ask share one answer and one
  // change event. A different food type is a different question and gets a query of its own.
  EXPECT_EQ(querier.GetActiveEventQuery<MunchingMadnessEvent>(), querier.GetActiveEventQuery<MunchingMadnessEvent>());
  EXPECT_EQ(querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodFish),
            querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodFish));
  EXPECT_NE(querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodFish),
            querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodMeat));
  EXPECT_EQ(querier.GetActiveEventQuery(EventType::ContentPack), querier.GetActiveEventQuery(EventType::ContentPack));
  EXPECT_EQ(querier.GetActiveOrNextEventQuery<testing::TestOrganizer>(),
            querier.GetActiveOrNextEventQuery<testing::TestOrganizer>());
}

TEST_F(EventQuerierTest, AnExpiringEventLeavesTheAnswerAndIsNamedInTheChange) {
  auto fish = querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodFish);
  std::vector<std::string> changes;
  // The handler receives the old answer; none as the first entry means that nothing answered
  // before R-1.
  fish->SubscribeActiveEventChanged([&](const foundation::EventBase* old) { changes.push_back(Id(old)); });
  Food("R-1", MunchingMadnessFoodType::FoodFish, 60);
  Food("R-2", MunchingMadnessFoodType::FoodFish, 120);
  Food("R-3", MunchingMadnessFoodType::FoodMeat, 30);
  EXPECT_EQ(Id(fish->ActiveEvent()), "R-1");
  // One entry after three starts: R-2 has more time left than R-1, and R-3 ends soonest but is of
  // another food, so neither of them touches the fish answer.
  EXPECT_EQ(changes, (std::vector<std::string>{"none"}));

  Step(61);  // R-1 ends; the next fish event answers
  EXPECT_EQ(Id(fish->ActiveEvent()), "R-2");
  EXPECT_EQ(changes, (std::vector<std::string>{"none", "R-1"}));
  // R-2 had 59 of its 120 seconds left after the first step, so these 60 end it. R-3 ended during
  // the first step without an entry in the list.
  Step(60);
  EXPECT_EQ(fish->ActiveEvent(), nullptr);
  EXPECT_EQ(changes, (std::vector<std::string>{"none", "R-1", "R-2"}));
  EXPECT_EQ(director.Count(), 0u);
}

TEST_F(EventQuerierTest, InitializeRaisesOnlyWhereTheAnswerChangedMeanwhile) {
  Food("R-1", MunchingMadnessFoodType::FoodVegetables, 600);
  auto food = querier.GetActiveEventQuery<MunchingMadnessEvent>();
  auto expansions = querier.GetActiveEventQuery<EmergencyExpansionsEvent>();
  // Answers from the events already running, before Initialize.
  EXPECT_EQ(food->ActiveEvent()->Identifier(), "R-1");
  std::vector<std::string> changes;
  food->ActiveEventChanged.Subscribe([&](const foundation::EventBase* old) { changes.push_back("food " + Id(old)); });
  expansions->ActiveEventChanged.Subscribe([&](const foundation::EventBase* old) { changes.push_back("land " + Id(old)); });
  // Both queries already hold the right answers, R-1 and none, so Initialize finds no difference
  // to raise.
  querier.Initialize(nullptr);
  EXPECT_TRUE(changes.empty());
}

TEST_F(EventQuerierTest, AReleasedQuerierLetsGoOfTheDirectorAndTheEvents) {
  auto fish = querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodFish);
  auto organizers = querier.GetActiveOrNextEventQuery<testing::TestOrganizer>();
  Food("R-1", MunchingMadnessFoodType::FoodFish, 60);
  ASSERT_NE(fish->ActiveEvent(), nullptr);
  querier.Release();
  // The event is still running in the director at this point; the released query drops it all the
  // same.
  EXPECT_EQ(fish->ActiveEvent(), nullptr);
  // The holders may outlive the director: nothing of theirs is called after this.
  director.Release();
  Step(61);
  EXPECT_EQ(fish->ActiveEvent(), nullptr);
  // Asked after the release, a new query answers none and follows nothing.
  EXPECT_EQ(querier.GetMunchingMadnessEventByFoodType(MunchingMadnessFoodType::FoodMeat)->ActiveEvent(), nullptr);
}

// A small roster of test organizers, stepped by hand.
class OrganizerQueryTest : public economy::testing::GameStateTest {
 protected:
  // Organizers start their events through the director, so their dependencies name it along with
  // the roster. Both sets are filled completely before they are handed over, and the two
  // Initialize calls come last.
  OrganizerQueryTest() {
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
    organizerDependencies.EventDirector = &director;
    organizerDependencies.EventRoster = &roster;
    organizerDependencies.RoutineRunner = &runner;
    organizerDependencies.PopupManager = &popups;
    director.ResolveDependencies(dependencies);
    roster.ResolveDependencies(organizerDependencies);
    roster.Initialize();
    director.Initialize();
  }
  ~OrganizerQueryTest() override {
    querier.Release();
    director.Release();
    roster.Release();
  }
  // The identifier has to be new. For one whose organizer merely takes the specs, the roster
  // answers null, and the call to Initialize would go through a null pointer.
  testing::TestOrganizer* Create(const std::string& id) {
    auto* organizer = dynamic_cast<testing::TestOrganizer*>(roster.CreateOrUpdateEventOrganizer(
        testing::TestOrganizer::Type, testing::TestOrganizerSpecs(testing::TestSpecs(id, "")), false));
    // Before Initialize an organizer ignores TryStartEvent, so the tests would see it stay
    // Pending.
    organizer->Initialize();
    return organizer;
  }

  testing::TestKindRegistration registration;
  testing::FakeRequestableAssets assets;
  EventDirector::EventDependencies dependencies;
  EventOrganizerDependencies organizerDependencies;
  LiveEventDirector director{persistence::StorageDictionary()};
  LiveEventRoster roster{persistence::StorageDictionary()};
  EventQuerier querier{director, roster};
};

TEST_F(OrganizerQueryTest, ActiveBeforePreStartedAndAMoveToActiveIsAlwaysTold) {
  auto query = querier.GetActiveOrNextEventQuery<testing::TestOrganizer>();
  std::vector<std::string> changes;
  query->ActiveOrNextEventOrganizerChanged.Subscribe(
      [&](EventOrganizerBase* old) { changes.push_back(old != nullptr ? old->Identifier() : "none"); });
  auto* first = Create("R-1");
  auto* second = Create("R-2");
  EXPECT_EQ(query->ActiveOrNextEventOrganizer(), nullptr);  // both pending

  second->TryStartEvent();  // pre-starts
  EXPECT_EQ(query->ActiveOrNextEventOrganizer(), second);
  // One TryStartEvent takes a Pending organizer to PreStart and no further; it needs another call
  // to start its event. R-1 now draws level with R-2 and wins by its earlier place.
  first->TryStartEvent();
  EXPECT_EQ(query->ActiveOrNextEventOrganizer(), first);  // roster order among the pre-started
  changes.clear();

  // The answer itself goes Active: the same organizer, and still told (once or twice).
  first->TryStartEvent();
  EXPECT_EQ(query->ActiveOrNextEventOrganizer(), first);
  ASSERT_FALSE(changes.empty());
  EXPECT_LE(changes.size(), 2u);
  // Old and new answer are the same organizer here, so the name handed over is R-1 however often
  // it is raised.
  for (const std::string& old : changes) EXPECT_EQ(old, "R-1");

  // Gone: the pre-started one answers next, and the change names the one that left.
  changes.clear();
  first->Cancel();
  EXPECT_EQ(query->ActiveOrNextEventOrganizer(), second);
  // The number of raises is left open; R-1 merely has to be among the names.
  EXPECT_NE(std::find(changes.begin(), changes.end(), "R-1"), changes.end());
  // An Active organizer wins over a pre-started one ahead of it in the roster.
  auto* third = Create("R-3");
  third->TryStartEvent();
  third->TryStartEvent();
  EXPECT_EQ(query->ActiveOrNextEventOrganizer(), third);
}

}  // namespace
}  // namespace fernwake::events
