/*
 * Checks the power stock of a facility: how many profit stacks it pays for, when it suspends the
 * building, and how it changes with levels, upgrades, replenishing and saving. Most tests build a
 * PowerModule over hand-written levels and drive it through a fake upgrade module. Two settings
 * are separate there: SetBuildingLevel picks the record in force, and the upgraded event adds the
 * rise in maximum power. The last test joins the module to the real upgrade module and building to
 * show that both happen in that order.
 */
#include "buildings/modules/power_module.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "buildings/modules/levelled_building_fixture.h"
#include "buildings/modules/stacking_profit_process.h"
#include "support/hand_clock.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::BuildingPowerType;
using persistence::StorageDictionary;

// Raises the level when told, as the facility's upgrade module does when an upgrade finishes.
class SteppedUpgrades final : public island::IBuildingUpgradeModule {
 public:
  host::Event<int32_t>& UpgradedEvent() override { return upgraded; }
  host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() override { return changed; }
  int32_t Level() const override { return level; }
  // These answers stay the same whatever level a test sets. The power module reports its maximum
  // level as reached in a test below although this says false, so it has to judge by its own
  // records.
  int32_t MaxLevel() const override { return 0; }
  bool IsMaxLevel() const override { return false; }
  island::UpgradeState UpgradeState() const override { return island::UpgradeState::Idle; }
  host::Event<int32_t> upgraded;
  host::Event<island::UpgradeState, island::UpgradeState> changed;
  int32_t level = 0;
};

LevelLines Power(const char* type, int cost, int maxPower) {
  LevelLines l;
  l.powerType = type;
  l.powerCost = cost;
  l.maxPower = maxPower;
  return l;
}

class PowerModuleTest : public LevelledBuildingTest {
 protected:
  // The old module goes before Use replaces the records it was built on, so a reference from an
  // earlier call is dead afterwards. Subscribing comes after construction, so the counters miss
  // changes made while loading; they also run on from one module to the next, which is why tests
  // compare differences.
  PowerModule& Make(std::vector<LevelLines> levels, StorageDictionary node = {}) {
    power.reset();
    Use(LevelledRecords(levels));
    power = std::make_unique<PowerModule>(*world->stats, std::move(node), upgrades, ShopRecord().LevelPropertiesList());
    power->PowerChangedEvent.Subscribe([this] { ++powerChanges; });
    power->SuspensionChangedEvent().Subscribe([this] { ++suspensionChanges; });
    return *power;
  }
  static StorageDictionary Stock(int64_t stock) {
    StorageDictionary node;
    node.Set(PowerModule::CurrentPowerKey, stock);
    return node;
  }
  void TearDown() override { power.reset(); }

  SteppedUpgrades upgrades;
  std::unique_ptr<PowerModule> power;
  int powerChanges = 0;
  int suspensionChanges = 0;
};

TEST_F(PowerModuleTest, TheStockLimitsStacksByTypeAndCost) {
  constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();
  // Remaining is the stock divided by the cost, rounded down: 25 at cost 10 pays for 2 stacks,
  // takes 20 and leaves 5, too little for a third, so the building is suspended. The count is an
  // int32 and saturates, while the stock itself is reduced in 64 bits. Where limits is false,
  // remaining is not checked. A saved stock above the maximum of 100 is kept as it is.
  struct Case {
    const char* type;
    int cost;
    int64_t stock;
    bool limits;
    int32_t remaining;
    bool suspended;
    int64_t afterTwoStacks;
    bool suspendedAfter;
  } cases[] = {
      {"Limited", 10, 25, true, 2, false, 5, true},
      {"Limited", 10, 9, true, 0, true, 9, true},  // the process adds none: the stock stays
      {"Limited", 0, 25, true, kNoLimit, false, 25, false},  // a cost of 0 sets no limit
      {"Limited", 1, int64_t{1} << 40, true, kNoLimit, false, (int64_t{1} << 40) - 2, false},  // saturated
      {"Limited", 10, 0, true, 0, true, 0, true},
      {"Unlimited", 10, 25, false, 2, false, 25, false},
      {"None", 10, 5, false, 0, false, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " cost " + std::to_string(c.cost) + " stock " + std::to_string(c.stock));
    PowerModule& p = Make({Power(c.type, c.cost, 100)}, Stock(c.stock));
    p.SetBuildingLevel(0);
    EXPECT_EQ(p.CanEffectStacks(), c.limits);
    if (c.limits) {
      EXPECT_EQ(p.StacksRemaining(), c.remaining);
    }
    EXPECT_EQ(p.IsSuspended(), c.suspended);
    // A facility suspended for lack of power may not go to the warehouse, so the two answers are
    // always opposite here.
    EXPECT_EQ(p.AllowsMoveToWarehouse(), !c.suspended);
    // What a profit process adds: never more than the stock pays for.
    const int64_t added = c.limits ? std::min<int64_t>(2, p.StacksRemaining()) : 2;
    if (added > 0) p.OnStacksAdded(added);
    EXPECT_EQ(p.CurrentPower(), c.afterTwoStacks);
    EXPECT_EQ(p.IsSuspended(), c.suspendedAfter);
  }
}

TEST_F(PowerModuleTest, AProfitProcessStopsWhenTheStockRunsOut) {
  PowerModule& p = Make({Power("Limited", 10, 100)}, Stock(25));
  p.SetBuildingLevel(0);
  fernwake::testing::HandClock clock;
  foundation::RoutineRunner profitRunner{"PowerProfitRunner"};
  // The power module fills both of the last two arguments, so one object both limits the stacks
  // and is told of those added.
  StackingProfitProcess process(StorageDictionary{}, profitRunner, clock, &p, &p);
  process.UpdateStats(10, 60);
  // Ten intervals fall due at once. No frame runs here; the second UpdateStats, with unchanged
  // numbers, makes the process catch up. It stops at the 2 stacks that the stock of 25 can pay
  // for.
  clock.now = 10 * 60;
  process.UpdateStats(10, 60);
  EXPECT_EQ(process.CurrentStacks(), 2);
  EXPECT_EQ(p.CurrentPower(), 5);
  EXPECT_TRUE(p.IsSuspended());
  EXPECT_GE(suspensionChanges, 1);
  p.Replenish();
  EXPECT_EQ(p.CurrentPower(), 100);
  EXPECT_FALSE(p.IsSuspended());
  EXPECT_EQ(world->stats->Buildings().GetCounter("NumberOfTimesPowerReplenished").Value(), 1);
  process.Release();
}

TEST_F(PowerModuleTest, OnlyALimitedLevelPaysForStacks) {
  // A None level's stacks used to drain the stock a later Limited level starts from.
  PowerModule& p = Make({Power("None", 10, 100), Power("Limited", 10, 100)});
  EXPECT_EQ(p.CurrentPower(), 100) << "a new facility starts full";
  p.SetBuildingLevel(0);
  p.OnStacksAdded(50);
  EXPECT_EQ(p.CurrentPower(), 100);
  p.SetBuildingLevel(1);
  // 15 stacks at 10 would cost 150 against a stock of 100.
  p.OnStacksAdded(15);
  EXPECT_EQ(p.CurrentPower(), 0) << "clamped, never negative";
}

TEST_F(PowerModuleTest, ALevelChangeMovesTheRecordsAndAnUpgradeAddsTheRise) {
  PowerModule& p = Make({Power("Limited", 10, 100), Power("Limited", 20, 150), Power("Unlimited", 0, 150)}, Stock(5));
  p.SetBuildingLevel(0);
  EXPECT_TRUE(p.IsSuspended());
  // The next level's maximum less this one's: 150 - 100.
  EXPECT_EQ(p.BonusPowerNextLevel(), 50);
  EXPECT_EQ(p.PowerTypeNextLevel(), BuildingPowerType::Limited);
  EXPECT_EQ(p.PowerReplenishCashCost(), 50);
  EXPECT_FALSE(p.IsMaxLevel());

  // The building pushes the level, then the upgrade module's event adds the rise.
  const int before = powerChanges;
  p.SetBuildingLevel(1);
  // The stock of 5 gains 50. At level 1 a stack costs 20, so 55 is enough to end the suspension
  // that the level push alone had left in place. Push and event each report one change.
  upgrades.upgraded.Raise(1);
  EXPECT_EQ(p.CurrentPower(), 55);
  EXPECT_EQ(powerChanges - before, 2);
  EXPECT_FALSE(p.IsSuspended());

  // Limited to Unlimited lifts the suspension on the level push itself.
  PowerModule& q = Make({Power("Limited", 10, 100), Power("Unlimited", 0, 100)}, Stock(0));
  q.SetBuildingLevel(0);
  ASSERT_TRUE(q.IsSuspended());
  const int suspensions = suspensionChanges;
  q.SetBuildingLevel(1);
  EXPECT_FALSE(q.IsSuspended());
  EXPECT_EQ(suspensionChanges - suspensions, 1);
  EXPECT_TRUE(q.IsMaxLevel());
  EXPECT_EQ(q.BonusPowerNextLevel(), 0);
  // A level past the end reads the last record, here level 1, instead of reaching outside the
  // list.
  q.SetBuildingLevel(9);
  EXPECT_TRUE(q.IsMaxLevel()) << "clamped into the list";

  // Released: an upgrade no longer reaches it.
  q.Release();
  upgrades.upgraded.Raise(1);
  EXPECT_EQ(q.CurrentPower(), 0);
}

TEST_F(PowerModuleTest, TheStockIsSavedAndABadValueReadsAsFull) {
  PowerModule& p = Make({Power("Limited", 10, 80)}, Stock(33));
  EXPECT_EQ(p.CurrentPower(), 33);
  EXPECT_EQ(p.Serialize().Get<int64_t>(PowerModule::CurrentPowerKey, -1), 33);
  StorageDictionary bad;
  bad.Set(PowerModule::CurrentPowerKey, std::string("lots"));
  PowerModule& q = Make({Power("Limited", 10, 80)}, bad);
  // Text where a number belongs is logged as an error and read as the level's maximum. The next
  // save then writes 80, so the bad value does not come back.
  EXPECT_EQ(q.CurrentPower(), 80);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "currentPower"));
  EXPECT_EQ(q.Serialize().Get<int64_t>(PowerModule::CurrentPowerKey, -1), 80);
}

// Filed with the building as the facility files them: the finished upgrade pushes the new level to
// the power module, whose own handler then adds the rise in maximum power.
TEST_F(PowerModuleTest, AFinishedUpgradeAddsTheRiseInMaximumPower) {
  Use(LevelledRecords({Power("Limited", 10, 100), Power("Limited", 10, 150)}));
  UpgradeBuildingModule& upgrade = Module();
  PowerModule facilityPower(*world->stats, Stock(40), upgrade, ShopRecord().LevelPropertiesList());
  building->AddModule(upgrade);
  building->AddModule(facilityPower);
  // Gives both modules the starting level before the upgrade; the rise is measured from there.
  building->UpdateBuildingLevel(upgrade.Level());
  Fund("Gold,5");
  upgrade.UpgradeImmediately(upgrade.InstantUpgradeCost(), nullptr);
  EXPECT_EQ(building->Level(), 1);
  EXPECT_EQ(facilityPower.BuildingLevel(), 1);
  EXPECT_EQ(facilityPower.MaxPower(), 150);
  // 40 in stock plus the rise of 150 - 100.
  EXPECT_EQ(facilityPower.CurrentPower(), 90);
  // Released with the facility, before the upgrade module it follows goes.
  building.reset();
  facilityPower.Release();
}

}  // namespace
}  // namespace fernwake::buildings::testing
