/*
 * Checks that a helicopter delivery runs on the Game clock, not on the faster VIPGame clock, and
 * that it outlives a save. Each test books a job ending a set time after the present Game time,
 * moves a hand-set clock and asks how many helicopters are free.
 */
#include "buildings/modules/helicopter_manager.h"

#include <gtest/gtest.h>

#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"

namespace fernwake::buildings {
namespace {

using persistence::StorageDictionary;

class HelicopterManagerTest : public ::testing::Test {
 protected:
  host::HeadlessHost fx{0.05f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
};

// A delivery booked 100 s ahead on the Game clock while the VIP perk runs the VIPGame clock twice
// as fast: the helicopter is busy until the Game clock gets there, not the VIPGame clock.
TEST_F(HelicopterManagerTest, ADeliveryHoldsTheHelicopterUntilTheGameClockReachesItsEnd) {
  struct Case {
    const char* name;
    double realSeconds;
    int32_t available;
  } cases[] = {
      {"VIPGame clock past the end", 50, 0},
      {"just before", 99.9, 0},
      {"just after", 100.05, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At double speed 50 real seconds carry the VIPGame clock the full 100 s, so a manager reading
    // that clock would free the helicopter in the first case.
    timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, 2.0);
    HelicopterManager pool(StorageDictionary{}, timing);
    pool.TrackDelivery("slot-1", timing.GameTime() + 100);
    clock.Advance(c.realSeconds);
    EXPECT_EQ(pool.AvailableWorkerCount(), c.available);
  }
}

TEST_F(HelicopterManagerTest, OneHelicopterByDefaultAndItsDeliveriesSurviveASave) {
  StorageDictionary node;
  {
    HelicopterManager pool(node, timing);
    EXPECT_EQ(pool.TotalWorkerCount(), 1);
    pool.TrackDelivery("slot-1", timing.GameTime() + 30);
    // The job reaches the second manager through node, on which both are built.
    pool.Serialize();
  }
  timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, 3.0);
  HelicopterManager restored(node, timing);
  EXPECT_EQ(restored.TotalWorkerCount(), 1);
  ASSERT_EQ(restored.Jobs().size(), 1u);
  EXPECT_EQ(restored.Jobs().begin()->second.Clock(), island::JobClock::Game);
  // After 20 s the VIPGame clock has run 60 s, past the 30 s booked, but the Game clock has not;
  // 10 s more land exactly on the end, which counts as finished.
  clock.Advance(20);
  EXPECT_EQ(restored.AvailableWorkerCount(), 0);
  clock.Advance(10);
  EXPECT_EQ(restored.AvailableWorkerCount(), 1);
}

}  // namespace
}  // namespace fernwake::buildings
