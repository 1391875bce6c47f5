/*
 * Exercises the clock a building owns: it must stop during suspension, stay stopped through a
 * save, and stand in for event clocks when there are none. Time comes from a manual trusted clock
 * held in the fixture, so a test moves it with Wait and no real time passes. Readings are compared
 * with a tolerance of 1e-6 because they are floating-point seconds.
 */
#include "buildings/modules/suspendable_timing_building_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"

namespace fernwake::buildings {
namespace {

using persistence::StorageDictionary;

class TimingModuleTest : public ::testing::Test {
 protected:
  void Wait(double seconds) { trusted.Set(trusted.UtcNow().AddSeconds(seconds)); }

  host::HeadlessHost fx{0.05f};
  foundation::ManualTrustedClock trusted{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declared after the clock it refers to, so it is destroyed first and the scope never outlives
  // the clock.
  foundation::ScopedTrustedClock trustedScope{trusted};
};

TEST_F(TimingModuleTest, TheClockStopsWhileSuspendedAndGoesOnFromThere) {
  SuspendableTimingBuildingModule module{StorageDictionary{}};
  Wait(10);
  EXPECT_NEAR(module.TimeGroup().GetTime(), 10, 1e-6);
  module.SetSuspensionStatus(true);
  // The repeated call must leave the clock stopped at 10; the 20 seconds that follow add nothing,
  // and resuming adds only the last 5, giving 15.
  module.SetSuspensionStatus(true);
  Wait(20);
  EXPECT_NEAR(module.TimeGroup().GetTime(), 10, 1e-6);
  module.SetSuspensionStatus(false);
  Wait(5);
  EXPECT_NEAR(module.TimeGroup().GetTime(), 15, 1e-6);
}

TEST_F(TimingModuleTest, ASuspendedClockGainsNothingWhileTheGameIsClosed) {
  StorageDictionary saved;
  {
    SuspendableTimingBuildingModule module{StorageDictionary{}};
    Wait(10);
    module.SetSuspensionStatus(true);
    saved = module.Serialize();
    ASSERT_TRUE(saved.Contains(SuspendableTimingBuildingModule::TimeGroupKey));
  }
  Wait(3600);
  SuspendableTimingBuildingModule restored{saved};
  EXPECT_NEAR(restored.TimeGroup().GetTime(), 10, 1e-6);
  // A scale of 0 shows that the restored clock is still halted, not merely reading 10 at this
  // moment.
  EXPECT_EQ(restored.TimeGroup().Scale(), 0.0);
}

TEST_F(TimingModuleTest, WithoutEventGroupsEveryTypeGetsTheBuildingsOwnClock) {
  SuspendableTimingBuildingModule module{StorageDictionary{}, nullptr,
                                         {foundation::EventTimeGroupType::FoodStorageMeatProfit, std::nullopt}};
  EXPECT_EQ(&module.GetEventTimeGroup(foundation::EventTimeGroupType::FoodStorageMeatProfit), &module.TimeGroup());
  EXPECT_EQ(&module.GetEventTimeGroup(std::nullopt), &module.TimeGroup());
}

TEST_F(TimingModuleTest, AClockNodeOfTheWrongKindStartsAFreshClockWithALog) {
  host::LogCapture logs;
  StorageDictionary node;
  node.Set(SuspendableTimingBuildingModule::TimeGroupKey, 5);
  SuspendableTimingBuildingModule module{node};
  EXPECT_NEAR(module.TimeGroup().GetTime(), 0, 1e-6);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "SuspendableTimingBuildingModule"));
}

}  // namespace
}  // namespace fernwake::buildings
