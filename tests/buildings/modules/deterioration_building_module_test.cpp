/*
 * Checks the module that wilts a special decoration after an interval on the building's own clock
 * and restores it when watered. TestDecoration joins the clock, event reward and deterioration
 * modules in a real building, which the fixture places on the park's island while Pass moves time
 * on. Wilting suspends the building, and the suspension stops its clock. TryRestore pays the
 * reward, asks for an event reward, lifts the suspension and sets the next wilting time one
 * interval ahead.
 */
#include "buildings/modules/deterioration_building_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/popups/water_mode_popup_request.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "buildings/park_fixture.h"
#include "support/hand_clock.h"

namespace fernwake::buildings::testing {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrenciesEarnedReason;
using persistence::StorageDictionary;

// Records the actions a reward was asked for; no event runs, so none spawns.
class RecordedWateringSpawner final : public IActionBasedEventRewardSpawner {
 public:
  std::unique_ptr<IActionBasedEventReward> TrySpawnReward(foundation::ActionType action) override {
    actions.push_back(action);
    return nullptr;
  }
  std::vector<foundation::ActionType> actions;
};

// A special decoration as its kind makes it: its own clock, the event reward module and the
// deterioration module, each on its child node; its release releases every module.
class TestDecoration final : public TARNBuilding {
 public:
  // Deterioration takes the clock's time group and a reference to the event reward module, so both
  // have to be built before it. The order of the member declarations decides that, not the order
  // of this list.
  TestDecoration(StorageDictionary node, const app::TARNBuildingProperties& properties,
                 const GridTileDependencies& dependencies, foundation::BuildingObtainSource source)
      : TARNBuilding(std::move(node), properties, dependencies, {3, 3}, source),
        clock(app::records::Child(Storage(), "SuspendableTimingModule", "TestDecoration")),
        eventReward(app::records::Child(Storage(), "ActionBasedEventRewardModule", "TestDecoration"),
                    dependencies.ActionBasedEventRewardSpawner, dependencies.EventRoster),
        deterioration(app::records::Child(Storage(), DeteriorationBuildingModule::StorageKey, "TestDecoration"),
                      dynamic_cast<const app::SpecialDecorationBuildingProperties&>(properties), clock.TimeGroup(),
                      dependencies.RoutineRunner, dependencies.GameState, dependencies.GameStats,
                      dependencies.PopupManager, eventReward) {
    AddModule(clock);
    AddModule(eventReward);
    AddModule(deterioration);
  }
  // The qualified call runs while the modules are still alive; by the time the base destructor
  // runs they are gone. After a demolition this is a second release, so releasing twice has to be
  // harmless.
  ~TestDecoration() override { TestDecoration::Release(); }
  void Release() override {
    eventReward.Release();
    deterioration.Release();
    TARNBuilding::Release();
  }
  // Writes each module under the key the constructor reads it from. A key changed on one side only
  // would lose that module's state on load.
  StorageDictionary Serialize() const override {
    StorageDictionary node = TARNBuilding::Serialize();
    node.Set("SuspendableTimingModule", clock.Serialize());
    node.Set("ActionBasedEventRewardModule", eventReward.Serialize());
    node.Set(DeteriorationBuildingModule::StorageKey, deterioration.Serialize());
    return node;
  }

  // Keep this order: deterioration refers to the two above it, so it has to be built last and
  // destroyed first.
  SuspendableTimingBuildingModule clock;
  ActionBasedEventRewardBuildingModule eventReward;
  DeteriorationBuildingModule deterioration;
};

class DeteriorationTest : public ParkTest {
 protected:
  void SetUp() override {
    // These durations explain the Pass calls in the tests: 61 s outlasts the 60 s construction, 31
    // s the 30 s demolition, and 3599 s plus 2 s straddles the 3600 s interval.
    UseParkBalance(ParkBalance() +
                   ParkRecord("flowerBed", "specialDecoration",
                              "constructionDurationSeconds = 60;demolishDurationSeconds = 30;checkForRoad = false;"
                              "deteriorationIntervalSeconds = 3600;restoreReward = Appeal,40"));
    // Has to be set before a decoration is made, because TestDecoration reads the pointer from the
    // dependencies in its constructor.
    dependencies->ActionBasedEventRewardSpawner = &spawner;
    world->gameState->CurrenciesEarnedEvent.Subscribe(
        [this](const Currencies& c, CurrenciesEarnedReason r) { earned.emplace_back(c, r); });
  }
  void DropBuildings() override { loose.reset(); }

  // InitializeState comes after construction, when the modules have been added. With the default
  // source Initial the countdown runs at once, while a ShopPurchase decoration goes through
  // construction first.
  std::unique_ptr<TestDecoration> MakeDecoration(
      StorageDictionary node = {}, foundation::BuildingObtainSource source = foundation::BuildingObtainSource::Initial) {
    auto decoration = std::make_unique<TestDecoration>(std::move(node), Record("flowerBed"), *dependencies, source);
    decoration->InitializeState();
    return decoration;
  }
  TestDecoration& PlaceDecoration(StorageDictionary node = {},
                                  foundation::BuildingObtainSource source = foundation::BuildingObtainSource::Initial) {
    std::unique_ptr<island::IslandBuilding> building = MakeDecoration(std::move(node), source);
    // The plain pointer is taken before PlaceBuilding, which gets the owning pointer itself and
    // may empty it. The returned reference holds until Drop or until the island goes.
    auto* decoration = static_cast<TestDecoration*>(building.get());
    EXPECT_TRUE(island->PlaceBuilding(building, {3, 3}, false));
    return *decoration;
  }
  // Takes the decoration off the island and frees it.
  void Drop(TestDecoration& decoration) { island->TakeGridTile(decoration).reset(); }
  // A running total, so a test compares it with a value read beforehand.
  int32_t Restores() { return world->stats->Buildings().GetCounter("NumberOfTimesSpecialDecorationsRestored").Value(); }

  RecordedWateringSpawner spawner;
  std::vector<std::pair<Currencies, CurrenciesEarnedReason>> earned;
  std::unique_ptr<TestDecoration> loose;
};

TEST_F(DeteriorationTest, WiltsAfterOneIntervalOfUnsuspendedClockTime) {
  TestDecoration& decoration = PlaceDecoration({}, foundation::BuildingObtainSource::ShopPurchase);
  decoration.StartConstructing(false);
  Pass(61);
  ASSERT_EQ(decoration.State(), BuildingState::WaitingForConstructionFinish);
  // Longer than the 3600 s interval, so the decoration would already have wilted if this wait
  // counted.
  Pass(5000);  // waiting for the finishing tap: suspended, the clock stands
  decoration.FinishConstruction();
  ASSERT_EQ(decoration.State(), BuildingState::Normal);

  // Recording starts after the construction, so the suspension changes that belong to building do
  // not show up in the list.
  std::vector<std::string> events;
  decoration.deterioration.StateChangedEvent.Subscribe(
      [&](SpecialDecorationState from, SpecialDecorationState to) {
        events.push_back(foundation::EnumExtensions::EnumName(from) + ">" + foundation::EnumExtensions::EnumName(to));
      });
  decoration.deterioration.SuspensionChangedEvent().Subscribe([&] { events.push_back("suspension"); });

  Pass(3599);
  EXPECT_EQ(decoration.deterioration.CurrentState(), SpecialDecorationState::Restored);
  EXPECT_FALSE(decoration.IsSuspended());
  // Brings the clock to 3601 s, just past the interval; at 3599 s the decoration was still fresh.
  Pass(2);
  EXPECT_EQ(decoration.deterioration.CurrentState(), SpecialDecorationState::Deteriorated);
  // The state changes before the suspension is announced, so a listener of the suspension already
  // reads Deteriorated.
  EXPECT_EQ(events, (std::vector<std::string>{"Restored>Deteriorated", "suspension"}));
  EXPECT_TRUE(decoration.IsSuspended());
  EXPECT_FALSE(decoration.deterioration.IsCountingDown());
  EXPECT_DOUBLE_EQ(decoration.clock.TimeGroup().Scale(), 0.0) << "the wilted decoration's clock stops";
}

TEST_F(DeteriorationTest, WateringPaysRestoresAndStartsTheNextCountdown) {
  TestDecoration& decoration = PlaceDecoration();
  EXPECT_FALSE(decoration.deterioration.TryRestore()) << "a fresh decoration needs no water";
  EXPECT_TRUE(earned.empty());

  // Moves the clock away from zero, so that a new wilting time counted from now differs from the
  // first one: about 4600 against 3600.
  Pass(1000);
  // Wilts it by hand, long before the countdown would, and the countdown has to end with it.
  decoration.deterioration.Deteriorate();
  EXPECT_TRUE(decoration.IsSuspended());
  EXPECT_FALSE(decoration.deterioration.IsCountingDown());
  std::vector<Currency> received;
  decoration.deterioration.RewardReceivedEvent.Subscribe([&](const Currency& r) { received.push_back(r); });
  const int32_t restores = Restores();
  // The clock stands while the decoration is wilted, so this is also the time at which TryRestore
  // runs.
  const double now = decoration.clock.TimeGroup().GetTime();

  EXPECT_TRUE(decoration.deterioration.TryRestore());
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].first, Currencies{Currency::AppealCurrency(40)});
  EXPECT_EQ(earned[0].second, CurrenciesEarnedReason::WaterFlowers);
  EXPECT_EQ(received, std::vector<Currency>{Currency::AppealCurrency(40)});
  EXPECT_EQ(spawner.actions, std::vector<foundation::ActionType>{foundation::ActionType::WaterFlowers});
  EXPECT_EQ(decoration.deterioration.CurrentState(), SpecialDecorationState::Restored);
  EXPECT_FALSE(decoration.IsSuspended());
  // The interval is counted from the watering, not from the earlier wilting time.
  EXPECT_DOUBLE_EQ(decoration.deterioration.DeteriorationTime(), now + 3600);
  EXPECT_EQ(Restores(), restores + 1);
  // A second watering finds a restored decoration and is refused, so one wilting cannot be paid
  // for twice.
  EXPECT_FALSE(decoration.deterioration.TryRestore());
  EXPECT_EQ(earned.size(), 1u);

  Pass(3599);
  EXPECT_EQ(decoration.deterioration.CurrentState(), SpecialDecorationState::Restored);
  Pass(2);
  EXPECT_EQ(decoration.deterioration.CurrentState(), SpecialDecorationState::Deteriorated);
}

TEST_F(DeteriorationTest, EveryTapOpensWaterModeAsASinglePopup) {
  TestDecoration& decoration = PlaceDecoration();
  for (bool wilted : {false, true}) {
    SCOPED_TRACE(wilted ? "wilted" : "fresh");
    if (wilted) decoration.deterioration.Deteriorate();
    // Clears what the previous pass opened, so the single request counted below belongs to this
    // tap.
    ClosePopups();
    EXPECT_TRUE(decoration.OnPressed());
    const auto requests = Opened<app::WaterModePopupRequest>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0]->Enqueue());
    EXPECT_TRUE(requests[0]->Dismissable());
    EXPECT_TRUE(requests[0]->FirstInQueue());
    EXPECT_FALSE(requests[0]->ShowModalBackground());
  }
  // The loop ended with the decoration wilted, and it can still be moved.
  EXPECT_TRUE(decoration.deterioration.CanMoveBuilding());
}

TEST_F(DeteriorationTest, TheCountdownResumesFromTheSavedClock) {
  TestDecoration& decoration = PlaceDecoration();
  Pass(1000);
  // Taken before Drop, which frees the decoration.
  StorageDictionary node = decoration.Serialize();
  // The default of -1 matches no state, so a missing key fails the check instead of passing as a
  // state.
  EXPECT_EQ(node.GetStorageDict(DeteriorationBuildingModule::StorageKey)
                .Get<int32_t>(DeteriorationBuildingModule::CurrentStateKey, -1),
            static_cast<int32_t>(SpecialDecorationState::Restored));
  Drop(decoration);

  // Closed for 1500 s: a decoration that worked at the save keeps its clock running meanwhile.
  Pass(1500);
  TestDecoration& loaded = PlaceDecoration(node);
  // 1000 s before the save, 1500 s closed and 1099 s now make 3599 s; the 2 s that follow cross
  // the 3600 s interval.
  Pass(1099);
  EXPECT_EQ(loaded.deterioration.CurrentState(), SpecialDecorationState::Restored);
  Pass(2);
  EXPECT_EQ(loaded.deterioration.CurrentState(), SpecialDecorationState::Deteriorated);
}

TEST_F(DeteriorationTest, ABadNodeReadsAsARestoredDecoration) {
  // The tests of the node build the module alone on a clock that is never moved, so a fresh
  // wilting time is just the interval, 3600.
  fernwake::testing::HandClock handClock;
  ActionBasedEventRewardBuildingModule eventReward(StorageDictionary{}, nullptr, nullptr);
  const auto& record = dynamic_cast<const app::SpecialDecorationBuildingProperties&>(Record("flowerBed"));
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> write;
    SpecialDecorationState state;
    double deteriorationTime;
    const char* logged;  // none when empty
  } cases[] = {
      {"a new decoration", [](StorageDictionary&) {}, SpecialDecorationState::Restored, 3600, ""},
      {"wilted", [](StorageDictionary& n) { n.Set(DeteriorationBuildingModule::CurrentStateKey, int32_t{0}); },
       SpecialDecorationState::Deteriorated, 3600, ""},
      {"an unknown state", [](StorageDictionary& n) { n.Set(DeteriorationBuildingModule::CurrentStateKey, int32_t{7}); },
       SpecialDecorationState::Restored, 3600, "Unknown CurrentState 7"},
      {"a state of the wrong kind",
       [](StorageDictionary& n) { n.Set(DeteriorationBuildingModule::CurrentStateKey, std::string("Deteriorated")); },
       SpecialDecorationState::Restored, 3600, "DeteriorationBuildingModule"},
      {"a time of the wrong kind",
       [](StorageDictionary& n) { n.Set(DeteriorationBuildingModule::DeteriorationTimeKey, std::string("soon")); },
       SpecialDecorationState::Restored, 3600, "DeteriorationBuildingModule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors from the case before would otherwise count against this one.
    logs.Clear();
    StorageDictionary node;
    c.write(node);
    DeteriorationBuildingModule module(node, record, handClock, runner, *world->gameState, *world->stats, popups,
                                       eventReward);
    EXPECT_EQ(module.CurrentState(), c.state);
    // A wilted module has a wilting time too, but no countdown runs for it until it is watered.
    EXPECT_EQ(module.IsCountingDown(), c.state == SpecialDecorationState::Restored);
    EXPECT_DOUBLE_EQ(module.DeteriorationTime(), c.deteriorationTime);
    // An empty text demands that no error at all was logged, which also covers the valid wilted
    // node.
    if (*c.logged) {
      EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.logged));
    } else {
      EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
    }
  }
}

TEST_F(DeteriorationTest, ADemolishedOrDroppedDecorationLeavesNoCountdown) {
  TestDecoration& decoration = PlaceDecoration();
  ASSERT_TRUE(decoration.deterioration.IsCountingDown());
  decoration.StartDemolishing();
  // The demolition takes 30 s. The decoration object still exists as Destroyed afterwards, so its
  // module can be asked until Drop frees it.
  Pass(31);
  ASSERT_EQ(decoration.State(), BuildingState::Destroyed);
  EXPECT_FALSE(decoration.deterioration.IsCountingDown()) << "the demolition released every module";
  Drop(decoration);

  // Dropped without a release while counting down.
  loose = MakeDecoration();
  ASSERT_TRUE(loose->deterioration.IsCountingDown());
  // Only the destructor's own Release ends this countdown. The runner lives on, so a routine left
  // behind would reach into freed memory during the next frames.
  loose.reset();

  // The frames after a wilting time must touch neither.
  Pass(4000);
  Pass(4000);
  // There is no value to compare: the test passes when the 8000 s above run without a crash.
  SUCCEED();
}

}  // namespace
}  // namespace fernwake::buildings::testing
