/*
 * Checks how facilities and the park entrance gather profit stacks and pay them out. The facility
 * tests use hand-built levels and a hand-moved clock: stacks are forced or fall due, a collection
 * or a press takes them, and the earnings are caught from the game state's events. Two kinds of
 * time run side by side, frames for holding a press and the module's clock for profit. The
 * entrance tests place a whole building on the island, where the tutorial's progress decides
 * whether its clock runs.
 */
#include "buildings/modules/facility_profit_building_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/modules/zoo_entrance_profit_building_module.h"
#include "buildings/modules/levelled_building_fixture.h"
#include "support/hand_clock.h"

namespace fernwake::buildings::testing {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrenciesEarnedReason;
using persistence::StorageDictionary;

// A level whose profit, maximum and interval a test sets directly, including values such as a
// negative profit.
class ProfitLevel final : public app::IProfitLevelProperties {
 public:
  ProfitLevel(Currencies perStack, int64_t maxStacks, double interval)
      : _perStack(std::move(perStack)), _maxStacks(maxStacks), _interval(interval) {}
  Currencies ProfitPerStack() const override { return _perStack; }
  int64_t ProfitMaxStacks() const override { return _maxStacks; }
  double ProfitIntervalSeconds() const override { return _interval; }

 private:
  Currencies _perStack;
  int64_t _maxStacks;
  double _interval;
};

// The facility's level as its upgrade module would tell it; never raised here.
class FixedProfitLevel final : public island::IBuildingUpgradeModule {
 public:
  host::Event<int32_t>& UpgradedEvent() override { return upgraded; }
  host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() override { return changed; }
  int32_t Level() const override { return 0; }
  int32_t MaxLevel() const override { return 0; }
  bool IsMaxLevel() const override { return false; }
  island::UpgradeState UpgradeState() const override { return island::UpgradeState::Idle; }
  host::Event<int32_t> upgraded;
  host::Event<island::UpgradeState, island::UpgradeState> changed;
};

// One payout as the game state announced it. The source is kept as a bare address, to be compared
// with the module and never followed.
struct Earned {
  Currencies currencies;
  CurrenciesEarnedReason reason;
  const void* source;
};

class ProfitModuleTest : public LevelledBuildingTest {
 protected:
  void SetUp() override { Ground(LevelLines{}); }
  // The park ground with the facility "shop" on one level of that power, and its power module.
  void Ground(const LevelLines& shopLevel) {
    facility.reset();
    powerModule.reset();
    Use(LevelledRecords({shopLevel}));
    powerModule = std::make_unique<PowerModule>(*world->stats, StorageDictionary{}, upgrades,
                                                ShopRecord().LevelPropertiesList());
    earned.clear();
    world->gameState->CurrenciesEarnedEvent.Subscribe(
        [this](const Currencies& c, CurrenciesEarnedReason r) { earned.push_back({c, r, lastSource}); });
    // The balance event comes first and carries the flying data.
    world->gameState->BalanceChangedEvent.Subscribe(
        [this](const Currencies&, const Currencies&, const economy::OptionalFlyingData& flying) {
          // A balance change without flying data sets the source to null, so a payout cannot
          // inherit the source of an earlier one.
          lastSource = flying ? flying->EarnSource : nullptr;
        });
  }
  // The facility draws on the power module, so it goes first; the base then drops its own module
  // and building.
  void DropBuildings() override {
    facility.reset();
    powerModule.reset();
    LevelledBuildingTest::DropBuildings();
  }

  // Reads levels at the moment of the call, so a test changes them beforehand. The new module is
  // built before the assignment destroys the old one, and references to the old one are dead on
  // return. The hand clock is not set back.
  FacilityProfitBuildingModule& MakeFacility(StorageDictionary node = {}) {
    facility = std::make_unique<FacilityProfitBuildingModule>(std::move(node), runner, *world->gameState,
                                                              *world->stats, ProfitBuildingModule::Levels(levels),
                                                              moduleClock, *powerModule);
    // Pushes level 0 as a building would, so the timer has its maximum and interval before a test
    // adds stacks.
    facility->SetBuildingLevel(0);
    return *facility;
  }
  int32_t Counter(const char* key) { return world->stats->Buildings().GetCounter(key).Value(); }
  // Frames of the fixed 0.05 s delta: real time for the hold, nothing for the module's clock.
  void Frames(int count) { fx.Step(count); }

  // Full stacks are worth 3 x 5 = 15 Cash at level 0 and 5 x 8 = 40 at level 1; the read-out test
  // relies on these numbers.
  std::vector<ProfitLevel> levels{{Currencies{Currency::CashCurrency(5)}, 3, 10},
                                  {Currencies{Currency::CashCurrency(8)}, 5, 6}};
  // Destruction runs from the bottom up: the facility goes before the power module it uses, and
  // that before the upgrades it follows and the clock.
  fernwake::testing::HandClock moduleClock;
  FixedProfitLevel upgrades;
  std::unique_ptr<PowerModule> powerModule;
  std::unique_ptr<FacilityProfitBuildingModule> facility;
  std::vector<Earned> earned;
  const void* lastSource = nullptr;
};

TEST_F(ProfitModuleTest, CollectingEarnsStacksTimesTheProfitPerStack) {
  // The payout is each currency times the number of stacks: two stacks of Cash 5 and XP 2 give 10
  // and 4. Whether anything is paid depends on the sum over the currencies, so Cash 3 with XP -5
  // comes to -2 per stack and pays nothing, not even the Cash.
  struct Case {
    const char* name;
    Currencies perStack;
    int stacks;
    bool collected;
    Currencies paid;
  } cases[] = {
      {"three stacks of 5 Cash", {Currency::CashCurrency(5)}, 3, true, {Currency::CashCurrency(15)}},
      {"two currencies", {Currency::CashCurrency(5), Currency::XPCurrency(2)}, 2, true,
       {Currency::CashCurrency(10), Currency::XPCurrency(4)}},
      {"one stack", {Currency::CashCurrency(7)}, 1, true, {Currency::CashCurrency(7)}},
      {"no stack", {Currency::CashCurrency(5)}, 0, false, {}},
      {"a profit of 0", {Currency::CashCurrency(0)}, 2, false, {}},
      {"a profit summing below 0", {Currency::CashCurrency(3), Currency::XPCurrency(-5)}, 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A maximum of 5 leaves room for the stacks of each case, so none is cut off.
    levels = {ProfitLevel(c.perStack, 5, 10)};
    FacilityProfitBuildingModule& module = MakeFacility();
    // Adds a stack without moving the clock, which keeps the cases free of timing.
    for (int i = 0; i < c.stacks; ++i) module.ForceGenerateProfit();
    // The list and the counters outlive a case. The list is emptied here, and the counter is read
    // below as a starting value.
    earned.clear();
    int availableChanges = 0;
    int collectedEvents = 0;
    module.AvailableProfitChangedEvent.Subscribe([&] { ++availableChanges; });
    module.ProfitCollectedEvent.Subscribe([&](const Currencies& profit, bool stackable) {
      ++collectedEvents;
      EXPECT_EQ(profit, c.paid);
      EXPECT_TRUE(stackable);
    });
    const int32_t cashCounter = Counter("NumberOfTimesCashProfitCollected");

    EXPECT_EQ(module.TryCollectProfit(), c.collected);
    EXPECT_EQ(module.ProfitStackAmount(), 0) << "the stacks are gone either way";
    // Raised even in the case without stacks, so a listener must not take the event as proof that
    // something was collected.
    EXPECT_GE(availableChanges, 1);
    if (c.collected) {
      ASSERT_EQ(earned.size(), 1u);
      EXPECT_EQ(earned[0].currencies, c.paid);
      EXPECT_EQ(earned[0].reason, CurrenciesEarnedReason::FacilityCollect);
      EXPECT_EQ(earned[0].source, &module) << "the money flies from the building";
      // The counter grows by the Cash paid, not by one per collection: three stacks of 5 add 15.
      // XP is left out.
      EXPECT_EQ(Counter("NumberOfTimesCashProfitCollected"), cashCounter + c.paid.GetValue("Cash"));
      EXPECT_EQ(collectedEvents, 1);
    } else {
      EXPECT_TRUE(earned.empty());
      EXPECT_EQ(Counter("NumberOfTimesCashProfitCollected"), cashCounter);
      EXPECT_EQ(collectedEvents, 0);
    }
  }
}

TEST_F(ProfitModuleTest, LevelsAndTheTutorialIntervalReachTheTimer) {
  FacilityProfitBuildingModule& module = MakeFacility();
  // A reference to the module's live timer, so each step's effect can be read without asking for
  // it again.
  const StackingProfitProcess& process = module.StackingProfitProcess();
  // The steps run in order on one module and build on each other. The tutorial shortens the
  // interval to 1 s and leaves the maximum alone; a level push or a successful collection puts the
  // level's own interval back. Levels outside the list are clamped: 9 reads level 1 and -2 reads
  // level 0.
  struct Step {
    const char* name;
    std::function<void()> act;
    int64_t maxStacks;
    double interval;
    bool tutorial;
  } steps[] = {
      {"level 0", [&] { module.SetBuildingLevel(0); }, 3, 10, false},
      {"the tutorial asks", [&] { module.UpdateStats(true); }, 3, 1, true},
      {"a level push keeps the normal interval", [&] { module.UpdateBuildingLevel(1); }, 5, 6, false},
      {"the tutorial again", [&] { module.UpdateStats(true); }, 5, 1, true},
      {"the next collection restores it",
       [&] {
         module.ForceGenerateProfit();
         EXPECT_TRUE(module.TryCollectProfit());
       },
       5, 6, false},
      {"a level beyond the records reads the last", [&] { module.SetBuildingLevel(9); }, 5, 6, false},
      {"a negative level reads the first", [&] { module.SetBuildingLevel(-2); }, 3, 10, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(process.MaxStacks(), step.maxStacks);
    EXPECT_DOUBLE_EQ(process.SecondsPerInterval(), step.interval);
    EXPECT_EQ(module.IsTutorialInterval(), step.tutorial);
  }
}

TEST_F(ProfitModuleTest, TheFacilityReadOutsCompareThisLevelWithTheNext) {
  FacilityProfitBuildingModule& module = MakeFacility();
  EXPECT_EQ(module.MainProfitCurrencyType(), foundation::CurrencyType::Cash);
  EXPECT_EQ(module.CurrentBaseProfit(), 5);
  EXPECT_EQ(module.NextLevelBaseProfit(), 8);
  EXPECT_EQ(module.ExtraBaseProfitNextLevel(), 3);
  EXPECT_EQ(module.CurrentCapacity(), 15);
  // A full stock of the next level, 5 x 8, less a full one of this level, 3 x 5.
  EXPECT_EQ(module.ExtraCapacityNextLevel(), 40 - 15);
  EXPECT_EQ(module.ExtraProfitStacksNextLevel(), 2);
  // Negative because the next level is faster: 6 s less 10 s.
  EXPECT_DOUBLE_EQ(module.ExtraProfitIntervalNextLevel(), -4);
  EXPECT_FLOAT_EQ(module.CurrentProfitPercentFraction(), 0.0f);
  module.ForceGenerateProfit();
  EXPECT_FLOAT_EQ(module.CurrentProfitPercentFraction(), 1.0f / 3.0f);

  module.SetBuildingLevel(1);
  EXPECT_EQ(module.ExtraBaseProfitNextLevel(), 0) << "the last level compares with itself";

  // Numbers from a damaged balance saturate instead of wrapping.
  levels = {ProfitLevel({Currency::CashCurrency(INT64_MAX / 2)}, 4, 10), ProfitLevel({Currency::CashCurrency(-5)}, 1, 10)};
  // Half of INT64_MAX times 4 stacks is beyond the range, so the capacity stops at INT64_MAX. The
  // next level holds -5, and -5 - INT64_MAX lies 4 below INT64_MIN, so the difference stops at the
  // lower end.
  FacilityProfitBuildingModule& huge = MakeFacility();
  EXPECT_EQ(huge.CurrentCapacity(), INT64_MAX);
  EXPECT_EQ(huge.ExtraCapacityNextLevel(), INT64_MIN);
}

TEST_F(ProfitModuleTest, LimitedPowerPaysForEveryStackAndAddsNoneItCannotPayFor) {
  LevelLines limited;
  limited.powerType = "Limited";
  limited.powerCost = 2;
  limited.maxPower = 5;
  // Comes before MakeFacility, since it drops the facility and replaces the power module. The new
  // power module has no saved stock and starts full, at 5.
  Ground(limited);
  powerModule->SetBuildingLevel(0);
  FacilityProfitBuildingModule& module = MakeFacility();
  // 35 s at an interval of 10 s make three stacks due, which the level's maximum of 3 would allow.
  // At 2 power each the stock of 5 pays for two and keeps 1, too little for another, so the
  // building is suspended.
  moduleClock.now = 35;
  // One frame lets the waiting timer notice that its clock has moved.
  Frames(1);
  EXPECT_EQ(module.ProfitStackAmount(), 2) << "three fell due, the stock paid for two";
  EXPECT_EQ(powerModule->CurrentPower(), 1);
  EXPECT_TRUE(powerModule->IsSuspended());
}

TEST_F(ProfitModuleTest, WithoutRecordsNothingIsTakenOrPaid) {
  // With an empty list even the level push in MakeFacility has no record to read and must still
  // work.
  levels.clear();
  StorageDictionary node;
  StorageDictionary processNode;
  // A save with 2 of 3 stacks. Losing them because the records are missing would cost the player
  // profit, so the refused collection has to leave them in place.
  processNode.Set(StackingProfitProcess::CurrentStacksKey, int64_t{2});
  processNode.Set(StackingProfitProcess::MaxStacksKey, int64_t{3});
  node.Set(ProfitBuildingModule::StackingProfitProcessKey, processNode);
  FacilityProfitBuildingModule& module = MakeFacility(node);
  EXPECT_FALSE(module.TryCollectProfit());
  EXPECT_EQ(module.ProfitStackAmount(), 2) << "the saved stacks wait for their records";
  EXPECT_EQ(module.MainProfitCurrencyType(), foundation::CurrencyType::Unknown);
  // Without records the maximum is 0, and the fraction is given as full instead of being divided.
  EXPECT_FLOAT_EQ(module.CurrentProfitPercentFraction(), 1.0f) << "no division by a maximum of 0";
  EXPECT_TRUE(earned.empty());
}

TEST_F(ProfitModuleTest, PressesCollectOnceAndSwallowOnlyWhatTheyUsed) {
  // A frame is 0.05 s: two frames are still short of the hold delay and three are past it. A drag
  // of 20 or more from the starting point ends the hold, while 19.9 does not. A press with stacks
  // is claimed to the end even if the drag stopped the collection, so letting go does not open
  // anything else.
  struct Case {
    const char* name;
    int stacks;
    int framesHeld;
    // A drag after the first frame; 0 for none.
    float drag;
    size_t whileHeld;
    bool pressUpHandled;
    bool pressedHandled;
    size_t collections;
    int64_t stacksLeft;
  } cases[] = {
      {"a tap with stacks collects at the press-up", 2, 0, 0, 0, true, true, 1, 0},
      {"a tap without stacks passes on", 0, 0, 0, 0, false, false, 0, 0},
      {"a hold shorter than the delay collects at the press-up", 2, 2, 0, 0, true, true, 1, 0},
      {"a hold past the delay collects while held", 2, 3, 0, 1, true, true, 1, 0},
      {"a small drag keeps the hold", 2, 3, 19.9f, 1, true, true, 1, 0},
      {"a drag of 20 stops it and collects nothing", 2, 3, 20.0f, 0, true, true, 0, 2},
      {"a longer drag too", 2, 3, 35.0f, 0, true, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacilityProfitBuildingModule& module = MakeFacility();
    for (int i = 0; i < c.stacks; ++i) module.ForceGenerateProfit();
    earned.clear();
    const host::Vector2 start{100, 100};
    // Claimed even without stacks; whether the press was used is decided later, at the press-up.
    EXPECT_TRUE(module.OnPressDown(start));
    EXPECT_EQ(module.OnLongPressed(), c.stacks > 0) << "a hold on profit never moves the building";
    for (int frame = 0; frame < c.framesHeld; ++frame) {
      Frames(1);
      // The drag comes after the first frame, while the hold is still waiting, so it can cancel a
      // collection that has not happened yet.
      if (frame == 0 && c.drag > 0) {
        // The drag is watched but not claimed, even when it ends the hold, so others can still act
        // on it.
        EXPECT_FALSE(module.OnDrag({start.x + c.drag, start.y}));
      }
    }
    EXPECT_EQ(earned.size(), c.whileHeld);
    // After a collection while held, the press-up is still claimed but must not pay a second time:
    // whileHeld and collections are both 1 in those cases.
    EXPECT_EQ(module.OnPressUp(), c.pressUpHandled);
    // The stacks are gone by now, so the module has to remember that this press was used;
    // otherwise the tap would go on to the next module.
    EXPECT_EQ(module.OnPressed(), c.pressedHandled);
    EXPECT_EQ(earned.size(), c.collections);
    EXPECT_EQ(module.ProfitStackAmount(), c.stacksLeft);
    EXPECT_FALSE(module.IsHoldCollecting());
  }
}

TEST_F(ProfitModuleTest, AReleasedOrDroppedModuleStopsItsHold) {
  FacilityProfitBuildingModule& module = MakeFacility();
  module.ForceGenerateProfit();
  module.OnPressDown({0, 0});
  ASSERT_TRUE(module.IsHoldCollecting());
  module.Release();
  EXPECT_FALSE(module.IsHoldCollecting());
  // Five frames are 0.25 s, well past the hold delay, so a hold that survived Release would have
  // paid by now.
  Frames(5);
  EXPECT_TRUE(earned.empty());

  // Dropped in the middle of a hold and of a profit wait: the frames after must not touch it.
  FacilityProfitBuildingModule& held = MakeFacility();
  held.ForceGenerateProfit();
  held.OnPressDown({0, 0});
  // No Release is called first: the destructor alone has to end the hold and the timer's wait. The
  // clock then jumps to 100 s, so a wait left behind would find profit due and touch the dead
  // module.
  facility.reset();
  moduleClock.now = 100;
  Frames(5);
  EXPECT_TRUE(earned.empty());
}

TEST_F(ProfitModuleTest, TheTimerIsSavedUnderItsOwnChild) {
  FacilityProfitBuildingModule& module = MakeFacility();
  module.ForceGenerateProfit();
  // The save is taken before MakeFacility replaces the module, which ends the life of the first
  // reference.
  const StorageDictionary node = module.Serialize();
  ASSERT_TRUE(node.Contains(ProfitBuildingModule::StackingProfitProcessKey));
  FacilityProfitBuildingModule& loaded = MakeFacility(node);
  // The one stack can only come from the saved child, since nothing is forced on the loaded module
  // and the clock has not moved.
  EXPECT_EQ(loaded.ProfitStackAmount(), 1);
}

// ---- the park entrance ----

class ScriptedTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return initialFinished; }
  bool HasActiveTutorial() const override { return false; }
  foundation::TutorialType ActiveTutorialType() const override { return foundation::TutorialType::None; }
  // The same flag answers for whichever tutorial is asked about. Raising an event does not set it,
  // so a test sets the flag and raises the event separately.
  bool IsTutorialFinished(foundation::TutorialType) const override { return initialFinished; }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return finished; }
  host::Event<>& NoNewTutorialStartedEvent() override { return noNew; }

  bool initialFinished = false;
  host::Event<foundation::TutorialType> started, stopped, finished;
  host::Event<> noNew;
};

// The entrance as its kind makes it: its own clock, the profit over the zoo levels, the zoo level
// pushed once.
class TestEntrance final : public TARNBuilding {
 public:
  // The building base comes first because the members read their nodes from its storage. The clock
  // is declared before the profit, which takes the clock's time group, so swapping the two members
  // would hand out the time group of an object not yet built.
  TestEntrance(const app::TARNBuildingProperties& properties, const GridTileDependencies& dependencies,
               app::TutorialIntermediary& tutorials)
      : TARNBuilding(StorageDictionary{}, properties, dependencies, {3, 3}, foundation::BuildingObtainSource::Initial),
        clock(app::records::Child(Storage(), "SuspendableTimingModule", "TestEntrance")),
        profit(app::records::Child(Storage(), ProfitBuildingModule::StorageKey, "TestEntrance"),
               dependencies.RoutineRunner, dependencies.GameState, dependencies.GameStats, clock.TimeGroup(),
               tutorials) {
    AddModule(clock);
    AddModule(profit);
    profit.SetBuildingLevel(dependencies.GameState.ZooLevel());
  }
  // Named with its class, since a virtual call from a destructor goes no further down than this
  // class anyway. The members are still alive in the body, so the profit can be released here.
  ~TestEntrance() override { TestEntrance::Release(); }
  void Release() override {
    // The profit stops before the base releases the rest of the building.
    profit.Release();
    TARNBuilding::Release();
  }

  SuspendableTimingBuildingModule clock;
  ZooEntranceProfitBuildingModule profit;
};

class EntranceProfitTest : public ProfitModuleTest {
 protected:
  // The manager is declared after the intermediary and so is destroyed before it. Taking it out
  // here keeps the intermediary from holding a pointer to a dead manager.
  ~EntranceProfitTest() override { tutorials.SetTutorialManager(nullptr); }
  TestEntrance& PlaceEntrance() {
    std::unique_ptr<island::IslandBuilding> building =
        std::make_unique<TestEntrance>(Record("quickPlot"), *dependencies, tutorials);
    // The plain pointer is taken before PlaceBuilding is given the owning one. The cast holds
    // because the object was made as a TestEntrance just above.
    auto* entrance = static_cast<TestEntrance*>(building.get());
    entrance->InitializeState();
    EXPECT_TRUE(island->PlaceBuilding(building, {3, 3}, false));
    return *entrance;
  }

  app::TutorialIntermediary tutorials{StorageDictionary{}};
  ScriptedTutorials manager;
};

TEST_F(EntranceProfitTest, EarnsNothingBeforeTheInitialTutorialEnds) {
  TestEntrance& entrance = PlaceEntrance();
  int suspensionChanges = 0;
  entrance.profit.SuspensionChangedEvent().Subscribe([&] { ++suspensionChanges; });
  EXPECT_TRUE(entrance.IsSuspended());
  EXPECT_FALSE(entrance.profit.CanMoveBuilding());

  // Ten minutes pass while the building is suspended. They are not paid later either: after the
  // tutorial, 61 s bring one stack and no more.
  Pass(600);
  EXPECT_EQ(entrance.profit.ProfitStackAmount(), 0) << "its clock stood still";

  // A manager that has not finished it yet changes nothing.
  tutorials.SetTutorialManager(&manager);
  EXPECT_EQ(suspensionChanges, 0);
  EXPECT_TRUE(entrance.IsSuspended());

  // The flag is set before the event, so whoever hears the event and asks the manager finds the
  // tutorial finished.
  manager.initialFinished = true;
  manager.finished.Raise(foundation::TutorialType::None);
  EXPECT_EQ(suspensionChanges, 1);
  EXPECT_FALSE(entrance.IsSuspended());
  manager.finished.Raise(foundation::TutorialType::None);
  EXPECT_EQ(suspensionChanges, 1) << "it stopped listening";

  Pass(61);
  EXPECT_EQ(entrance.profit.ProfitStackAmount(), 1);
}

TEST_F(EntranceProfitTest, IsCollectedOnlyThroughItsIconsAndCountsOnlyItsOwnStatistic) {
  // Finished before the entrance is built, so it must start unsuspended from the manager's state
  // alone, with no event to wake it.
  manager.initialFinished = true;
  tutorials.SetTutorialManager(&manager);
  TestEntrance& entrance = PlaceEntrance();
  EXPECT_FALSE(entrance.IsSuspended());
  Pass(61);
  ASSERT_EQ(entrance.profit.ProfitStackAmount(), 1);

  // Unlike a facility, the entrance declines these presses although a stack is waiting.
  EXPECT_FALSE(entrance.OnPressDown({0, 0}));
  EXPECT_FALSE(entrance.OnPressUp());
  EXPECT_FALSE(entrance.OnPressed()) << "taps go on to the entrance popup";
  EXPECT_EQ(entrance.profit.ProfitStackAmount(), 1);

  const int32_t cash = Counter("NumberOfTimesCashProfitCollected");
  EXPECT_TRUE(entrance.profit.CollectProfit());
  EXPECT_TRUE(entrance.profit.HasCollectedProfit());
  ASSERT_EQ(earned.size(), 1u);
  // The entrance's profit comes from the zoo level, not from the levels of the facility tests:
  // here one stack of 1 Cash, which is already the full amount.
  EXPECT_EQ(earned[0].currencies, Currencies{Currency::CashCurrency(1)});
  EXPECT_EQ(earned[0].reason, CurrenciesEarnedReason::FacilityCollect);
  EXPECT_EQ(Counter("NumberOfTimesEntranceProfitCollected"), 1);
  EXPECT_EQ(Counter("NumberOfTimesEntranceMaxProfitCollected"), 1) << "it was full";
  EXPECT_EQ(Counter("NumberOfTimesCashProfitCollected"), cash) << "no collected-currencies statistic";

  // With the stack gone a second attempt fails, and HasCollectedProfit follows the latest attempt:
  // it turns false again instead of remembering the earlier success.
  EXPECT_FALSE(entrance.profit.CollectProfit());
  EXPECT_FALSE(entrance.profit.HasCollectedProfit());
}

}  // namespace
}  // namespace fernwake::buildings::testing
