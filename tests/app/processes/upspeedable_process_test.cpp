/*
 * Checks processes that run for a set time and can be shortened, sped up, paid for or cancelled.
 * The trusted clock is set by hand, so progress comes from Advance; costs come from a small bucket
 * table and payment from a fake that holds gold. The tests follow a process through its events and
 * into storage and back, compare the three kinds on their own time scales, and end with a routine
 * that waits on one.
 */
#include "app/processes/upspeedable_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/multiplier_properties.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace fernwake::app {
namespace {

using foundation::CurrenciesSpentReason;
using foundation::DeltaTimeType;

// Pays when it has the gold, and remembers what it was asked for.
struct FakePayment final : IUpspeedPayment {
  int64_t gold = 0;
  std::vector<std::pair<Currency, CurrenciesSpentReason>> asked;
  // The attempt is noted before the check, so refused ones are listed too. A price equal to the
  // gold is paid.
  bool SpendUpspeedCurrency(const Currency& price, CurrenciesSpentReason reason) override {
    asked.emplace_back(price, reason);
    if (price.Value() > gold) return false;
    gold -= price.Value();
    return true;
  }
};

class UpspeedableProcessTest : public ::testing::Test {
 protected:
  void Advance(double seconds) { clock.Set(clock.UtcNow().AddSeconds(seconds)); }
  std::unique_ptr<NormalUpspeedableProcess> Normal(double seconds) {
    return std::make_unique<NormalUpspeedableProcess>(timing, payment, buckets, seconds,
                                                      CurrenciesSpentReason::SpeedupBuild);
  }

  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declaration order matters from here on: timing is built with the manual clock already
  // installed, the multipliers read the balance, and the buckets use the multipliers.
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  std::unique_ptr<PropertyDictionary> balance = PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  MultiplierProperties multipliers{static_cast<const IPropertyDictionaryRoot&>(*balance)};
  // Pairs of minutes and gold, with the limit included: 75 seconds cost 2 and exactly 60 minutes
  // cost 10.
  GoldCostBuckets buckets{multipliers, {{5, 2}, {60, 10}, {240, 30}}};
  FakePayment payment;
  host::LogCapture logs;
};

TEST_F(UpspeedableProcessTest, AQuarterThroughAHundredSecondsThenHalvedAndSpedUp) {
  auto process = Normal(100);
  int endChanges = 0;
  std::vector<float> upspeeded;
  process->EndTimeChangedEvent.Subscribe([&] { ++endChanges; });
  process->UpspeededEvent.Subscribe([&](float f) { upspeeded.push_back(f); });
  Advance(25);
  EXPECT_FLOAT_EQ(process->CompletionPercentage(), 0.25f);
  EXPECT_DOUBLE_EQ(process->TimeLeft(), 75);
  EXPECT_EQ(process->UpspeedCost(), Currency::GoldCurrency(2));  // 1.25 minutes fall in the 5-minute bucket

  const double end = process->EndTime();
  process->HalfEndTime();
  // Half of the 75 seconds left goes, not half of the whole duration: the end moves from 100 to
  // 62.5 seconds after the start.
  EXPECT_DOUBLE_EQ(end - process->EndTime(), 37.5);
  EXPECT_EQ(endChanges, 1);

  auto other = Normal(100);
  other->UpspeededEvent.Subscribe([&](float f) { upspeeded.push_back(f); });
  Advance(25);
  other->Speedup();
  EXPECT_DOUBLE_EQ(other->TimeLeft(), 0);
  EXPECT_TRUE(other->Speedupped());
  EXPECT_FALSE(other->IsRunning());
  // Both processes write to this list, so a single entry means that halving didn't raise the
  // event. The value is the progress just before the speedup, 25 of 100 seconds.
  ASSERT_EQ(upspeeded.size(), 1u);
  EXPECT_FLOAT_EQ(upspeeded[0], 0.25f);
}

TEST_F(UpspeedableProcessTest, PaidSpeedupSpendsThePriceUnderTheProcesssReason) {
  auto process = Normal(3600);  // 60 minutes: 10 gold
  EXPECT_FALSE(process->PaidSpeedup());
  EXPECT_TRUE(process->IsRunning());
  payment.gold = 10;
  EXPECT_TRUE(process->PaidSpeedup());
  EXPECT_FALSE(process->IsRunning());
  // The first attempt failed for lack of gold but was recorded, so the successful one is at index
  // 1.
  ASSERT_EQ(payment.asked.size(), 2u);
  EXPECT_EQ(payment.asked[1].first, Currency::GoldCurrency(10));
  EXPECT_EQ(payment.asked[1].second, CurrenciesSpentReason::SpeedupBuild);
  EXPECT_EQ(payment.gold, 0);
}

TEST_F(UpspeedableProcessTest, FlagsAndDegenerateDurations) {
  auto cancelled = Normal(100);
  cancelled->Cancel();
  EXPECT_FALSE(cancelled->CanSpeedup());
  EXPECT_GT(cancelled->TimeLeft(), 0);
  cancelled->OverrideDuration(500);  // moves the times, the process stays stopped
  EXPECT_FALSE(cancelled->IsRunning());
  // A direct Speedup goes through although CanSpeedup was false, and it clears the cancelled mark.
  cancelled->Speedup();
  EXPECT_FALSE(cancelled->Cancelled());

  // With no duration there is nothing to divide by, and the progress counts as complete.
  auto instant = Normal(0);
  EXPECT_FLOAT_EQ(instant->CompletionPercentage(), 1.0f);
  EXPECT_FALSE(instant->IsRunning());
  Advance(10);
  EXPECT_FLOAT_EQ(instant->CompletionPercentage(), 1.0f);  // past the end
}

TEST_F(UpspeedableProcessTest, TheStoredFormRestoresAndBadValuesReadAsDefaults) {
  auto process = Normal(100);
  process->Cancel();
  persistence::StorageDictionary node = process->Serialize();
  NormalUpspeedableProcess restored(node, timing, payment, buckets);
  EXPECT_DOUBLE_EQ(restored.StartTime(), process->StartTime());
  EXPECT_DOUBLE_EQ(restored.EndTime(), process->EndTime());
  EXPECT_TRUE(restored.Cancelled());
  EXPECT_EQ(restored.SpeedupReason(), CurrenciesSpentReason::SpeedupBuild);

  node.Set("EndTime", std::string("later"));
  NormalUpspeedableProcess damaged(node, timing, payment, buckets);
  // Text where a number belongs reads as 0 and is logged, so a damaged record still loads.
  EXPECT_DOUBLE_EQ(damaged.EndTime(), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "EndTime"));
  NormalUpspeedableProcess empty(persistence::StorageDictionary{}, timing, payment, buckets);
  EXPECT_FALSE(empty.IsRunning());
}

TEST_F(UpspeedableProcessTest, EachKindRunsOnItsClock) {
  timing.SetTimeScale(DeltaTimeType::VIPGame, 2);
  VIPUpspeedableProcess vip(timing, payment, buckets, 100, CurrenciesSpentReason::SpeedupUpgrade);
  foundation::IBaseTimeGroup* animation = timing.GetTimeGroup(DeltaTimeType::Animation);
  timing.SetTimeScale(DeltaTimeType::Animation, 4);
  CustomUpspeedableProcess custom(timing, payment, buckets, 100, CurrenciesSpentReason::Expansion, animation);
  auto normal = Normal(100);
  // Ten seconds count once for the normal process, twice for VIP and four times for the animation
  // group, leaving 90, 80 and 60. The group pointer was fetched before its scale was set, so it
  // refers to the live group.
  Advance(10);
  EXPECT_NEAR(normal->TimeLeft(), 90, 1e-6);
  EXPECT_NEAR(vip.TimeLeft(), 80, 1e-6);
  EXPECT_NEAR(custom.TimeLeft(), 60, 1e-6);

  CustomUpspeedableProcess groupless(timing, payment, buckets, 100, CurrenciesSpentReason::Expansion, nullptr);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "no time group"));
  EXPECT_NEAR(groupless.TimeLeft(), 100, 1e-6);
}

host::Routine WaitFor(std::shared_ptr<UpspeedableProcessBase> process, bool* done) {
  // The shared pointer parameter lives in the coroutine's frame, which keeps the process alive
  // while the routine waits.
  co_yield std::shared_ptr<host::WaitObject>(process);
  *done = true;
}

TEST_F(UpspeedableProcessTest, ARoutineWaitingOnAProcessResumesWhenItStops) {
  foundation::RoutineRunner runner("GameRoutineRunner");
  std::shared_ptr<UpspeedableProcessBase> process = Normal(100);
  bool done = false;
  runner.StartRoutine(WaitFor(process, &done));
  // The trusted clock stands still while the host steps, so the process can't run out by itself
  // and the cancel is what releases the routine.
  fx.Step(3);
  EXPECT_FALSE(done);
  process->Cancel();
  fx.Step(2);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace fernwake::app
