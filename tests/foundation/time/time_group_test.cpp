/*
 * Checks that game time, derived from a clock and a speed, never jumps when the speed changes. A
 * group's time is its stored base plus the ticks since its start times its scale, and a scale
 * change folds the elapsed part into the base first. Event groups multiply their parent's scale by
 * that of the running live event, and must survive saving, restoring and a session without events.
 * The tests move a manual clock by hand for absolute times, and step a headless host for frame
 * deltas; the two advance independently.
 */
#include "foundation/time/time_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fake_events.h"
#include "foundation/time/timing.h"
#include "foundation/time/timing_view.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

using testing::FakeEventQuerier;
using testing::FakeExpansionEvent;
using testing::FakeFoodEvent;
using Food = MunchingMadnessEvent::FoodType;
using Discount = EmergencyExpansionsEvent::DiscountType;

// The groups are never handed a clock, so the scoped override has to be in place before a test
// builds one. It is constructed from clock, which is why clock is declared first.
class TimeGroupTest : public ::testing::Test {
 protected:
  ManualTrustedClock clock{DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc)};
  ScopedTrustedClock scoped{clock};
  host::LogCapture logs;
};

TEST_F(TimeGroupTest, AGroupFromEmptyStorageStartsAtZeroNow) {
  BaseTimeGroup group(TimeGroupRecord{});
  EXPECT_EQ(group.GetTime(), 0.0);
  EXPECT_EQ(group.StartTicks(), clock.UtcNow().Ticks());
  clock.Advance(10);
  EXPECT_DOUBLE_EQ(group.GetTime(), 10.0);
}

// At scale 1, 100 s become a base of 1,000,000,000 ticks of 100 ns, and the start moves to now.
// The next 10 s count double, giving 120 s. Without the rebase the new scale would also apply to
// the first 100 s.
TEST_F(TimeGroupTest, AScaleChangeRebasesSoTimeStaysContinuous) {
  BaseTimeGroup group(TimeGroupRecord{});
  int raised = 0;
  group.SubscribeScaleChanged([&] { ++raised; });
  clock.Advance(100);
  group.SetScale(2);
  EXPECT_DOUBLE_EQ(group.GetTime(), 100.0);
  TimeGroupRecord stored = group.Serialize();
  EXPECT_EQ(stored.BaseTime, 1000000000);
  EXPECT_EQ(stored.StartTicks, clock.UtcNow().Ticks());
  EXPECT_EQ(stored.Scale, 2.0);
  clock.Advance(10);
  EXPECT_DOUBLE_EQ(group.GetTime(), 120.0);
  EXPECT_EQ(raised, 1);
  group.SetScale(2);  // the same scale again still rebases and raises
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(group.BaseTime(), 1200000000);
}

// Doubles near today's tick counts, about 6.4e17, are 128 ticks apart. Noon is a multiple of 128,
// so the odd offset 4321 puts the start between two doubles, and elapsed times of 1, 37 or 127
// ticks would come out wrong if each date were converted before subtracting.
TEST_F(TimeGroupTest, TimeIsExactToTheTickAtPresentDayDates) {
  // Present-day tick counts are not exact in double: the difference must be taken first.
  const DateTime start(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc).Ticks() + 4321, DateTimeKind::Utc);
  for (const int64_t elapsed : {int64_t{1}, int64_t{37}, int64_t{127}, int64_t{10'000'001}}) {
    clock.Set(start);
    BaseTimeGroup group(TimeGroupRecord{});
    clock.Set(DateTime(start.Ticks() + elapsed, DateTimeKind::Utc));
    EXPECT_EQ(group.GetTime(), static_cast<double>(elapsed) * 1e-7) << elapsed;
    // Setting the same scale forces a rebase, which exposes the elapsed time as whole ticks.
    group.SetScale(1);
    EXPECT_EQ(group.BaseTime(), elapsed) << elapsed;
  }
}

// A negative scale is clamped silently, while NaN and the infinities also log an error. The first
// 5 s run at scale 1 and the next 5 s at 0, so the time stays at 5.
TEST_F(TimeGroupTest, ScalesThatAreNotASpeedBecomeZero) {
  struct Case {
    double scale;
    bool logged;
  };
  const Case cases[] = {{-3, false},
                        {std::numeric_limits<double>::quiet_NaN(), true},
                        {std::numeric_limits<double>::infinity(), true},
                        {-std::numeric_limits<double>::infinity(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    host::LogCapture local;
    BaseTimeGroup group(TimeGroupRecord{});
    int raised = 0;
    group.SubscribeScaleChanged([&] { ++raised; });
    clock.Advance(5);
    group.SetScale(c.scale);
    EXPECT_EQ(group.Scale(), 0.0);
    EXPECT_EQ(raised, 1);
    clock.Advance(5);
    EXPECT_DOUBLE_EQ(group.GetTime(), 5.0);  // stands still
    // Counted before the restore below, so this covers the error from SetScale alone.
    EXPECT_EQ(local.Count(host::LogLevel::Error), c.logged ? 1u : 0u);
    // The same from a save file.
    TimeGroupRecord stored;
    stored.Scale = c.scale;
    BaseTimeGroup restored(stored);
    EXPECT_EQ(restored.Scale(), 0.0);
  }
}

// The discount shortens durations, so the event scale is its reciprocal: 1 / 0.5 = 2. It
// multiplies with the group's own scale, hence 2 * 2 = 4 for the VIP group.
TEST_F(TimeGroupTest, ExpansionEventsSpeedUpTheGameGroupsAndEndingThemKeepsTimeContinuous) {
  FakeEventQuerier events;
  Timing timing(TimingRecord{}, &events);
  IBaseTimeGroup* game = timing.GetEventTimeGroup(DeltaTimeType::Game, EventTimeGroupType::Expansion);
  IBaseTimeGroup* vip = timing.GetEventTimeGroup(DeltaTimeType::VIPGame, EventTimeGroupType::Expansion);
  ASSERT_NE(game, timing.GetTimeGroup(DeltaTimeType::Game));
  EXPECT_EQ(game->Scale(), 1.0);

  FakeExpansionEvent half(Discount::TimerDuration, decimal::Parse("0.5").value());
  events.Expansion()->SetActive(&half);
  EXPECT_EQ(game->Scale(), 2.0);
  EXPECT_EQ(vip->Scale(), 2.0);
  timing.SetTimeScale(DeltaTimeType::VIPGame, 2);
  EXPECT_EQ(vip->Scale(), 4.0);
  EXPECT_EQ(game->Scale(), 2.0);

  clock.Advance(10);
  EXPECT_DOUBLE_EQ(game->GetTime(), 20.0);
  // Ending the event must rebase as well: the 20 s gained in 10 s stay, and the next 10 s add only
  // 10. The plain game group ran at 1 throughout and reads 20.
  events.Expansion()->SetActive(nullptr);
  EXPECT_EQ(game->Scale(), 1.0);
  EXPECT_EQ(vip->Scale(), 2.0);
  EXPECT_DOUBLE_EQ(game->GetTime(), 20.0);
  clock.Advance(10);
  EXPECT_DOUBLE_EQ(game->GetTime(), 30.0);
  EXPECT_DOUBLE_EQ(timing.GameTime(), 20.0);

  // A discount of another kind leaves the timers alone.
  FakeExpansionEvent cash(Discount::CashCost, decimal::Parse("0.5").value());
  events.Expansion()->SetActive(&cash);
  EXPECT_EQ(game->Scale(), 1.0);

  // Release has to drop the subscriptions of both expansion groups, or the query would keep
  // calling into them.
  timing.Release();
  EXPECT_EQ(events.Expansion()->Subscribers(), 0u);
}

// The empty entry and the unknown type 99 create no group, so two are serialized. A TimeGroup
// returns null for an event group it lacks, whereas Timing falls back to its plain group. A food
// multiplier is used directly as the scale: 3 gives 3, with no reciprocal.
TEST_F(TimeGroupTest, FoodGroupsFollowTheirFoodTypeOnly) {
  FakeEventQuerier events;
  TimeGroup group(TimeGroupRecord{}, &events,
                  {EventTimeGroupType::FoodStorageMeatProfit, std::nullopt, static_cast<EventTimeGroupType>(99),
                   EventTimeGroupType::FoodStorageFishProfit});
  IBaseTimeGroup* meat = group.GetEventTimeGroup(EventTimeGroupType::FoodStorageMeatProfit);
  IBaseTimeGroup* fish = group.GetEventTimeGroup(EventTimeGroupType::FoodStorageFishProfit);
  ASSERT_NE(meat, nullptr);
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(group.GetEventTimeGroup(EventTimeGroupType::Expansion), nullptr);
  EXPECT_EQ(group.GetEventTimeGroup(std::nullopt), nullptr);
  EXPECT_EQ(group.Serialize().EventTimeGroups->size(), 2u);

  FakeFoodEvent triple(Food::FoodMeat, decimal(3));
  events.Food(Food::FoodMeat)->SetActive(&triple);
  EXPECT_EQ(meat->Scale(), 3.0);
  EXPECT_EQ(fish->Scale(), 1.0);
  group.SetScale(0);  // a suspended building stops its event groups too
  EXPECT_EQ(meat->Scale(), 0.0);
  // The event's factor is kept apart from the group's own scale, so 0 * 3 stops the group and
  // going back to 1 restores 3.
  group.SetScale(1);
  EXPECT_EQ(meat->Scale(), 3.0);
}

// A timer multiplier of 0 has no reciprocal, and a food multiplier of 0 would stop production
// time, so both leave the scale at 1.
TEST_F(TimeGroupTest, AZeroMultiplierIsLoggedAndCountsAsNoEvent) {
  FakeEventQuerier events;
  Timing timing(TimingRecord{}, &events);
  TimeGroup food(TimeGroupRecord{}, &events, {EventTimeGroupType::FoodStorageVegetablesProfit});
  FakeExpansionEvent zeroTimer(Discount::TimerDuration, decimal(0));
  FakeFoodEvent zeroFood(Food::FoodVegetables, decimal(0));
  events.Expansion()->SetActive(&zeroTimer);
  events.Food(Food::FoodVegetables)->SetActive(&zeroFood);
  EXPECT_EQ(timing.GetEventTimeGroup(DeltaTimeType::Game, EventTimeGroupType::Expansion)->Scale(), 1.0);
  EXPECT_EQ(food.GetEventTimeGroup(EventTimeGroupType::FoodStorageVegetablesProfit)->Scale(), 1.0);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 3u);  // two expansion groups and the food group
}

// The event is active before Timing is built, so the group starts at speed 2 without any change
// being raised. It saves 20 s after 10 s.
TEST_F(TimeGroupTest, ARestoredEventGroupKeepsTheEventSpeedOnlyWhileTheEventRuns) {
  FakeExpansionEvent half(Discount::TimerDuration, decimal::Parse("0.5").value());
  TimingRecord saved;
  {
    FakeEventQuerier events;
    events.Expansion()->SetActive(&half);
    Timing timing(TimingRecord{}, &events);
    clock.Advance(10);
    saved = timing.Serialize();
    ASSERT_EQ(saved.GameGroup->EventTimeGroups->size(), 1u);
    EXPECT_EQ((*saved.GameGroup->EventTimeGroups)[0].EventScale, 2.0);
    // Pins the number written to the save for an expansion group.
    EXPECT_EQ((*saved.GameGroup->EventTimeGroups)[0].EventTimeGroupType, 3);
  }
  clock.Advance(10);
  // The clock stands still in this loop, so both passes restore at the same moment. Time spent
  // closed counts at the stored speed, 20 + 10 * 2 = 40, even if the event has ended since; only
  // the scale from then on differs.
  for (bool stillRunning : {true, false}) {
    SCOPED_TRACE(stillRunning);
    FakeEventQuerier events;
    if (stillRunning) events.Expansion()->SetActive(&half);
    Timing timing(saved, &events);
    IBaseTimeGroup* game = timing.GetEventTimeGroup(DeltaTimeType::Game, EventTimeGroupType::Expansion);
    EXPECT_DOUBLE_EQ(game->GetTime(), 40.0);  // 20 s at the stored speed while closed
    EXPECT_EQ(game->Scale(), stillRunning ? 2.0 : 1.0);
    EXPECT_DOUBLE_EQ(timing.GameTime(), 20.0);
  }
}

// With no event source the expansion lookup yields the plain game group, but the stored child must
// still be written back unchanged. Otherwise one session without events would erase its progress.
TEST_F(TimeGroupTest, WithoutLiveEventsStoredEventGroupsAreKept) {
  TimeGroupRecord child;
  child.EventTimeGroupType = 3;
  child.EventScale = 2.0;
  child.BaseTime = 5;
  TimingRecord stored;
  stored.GameGroup = TimeGroupRecord{};
  stored.GameGroup->EventTimeGroups = std::vector<TimeGroupRecord>{child};
  Timing timing(stored, nullptr);
  EXPECT_EQ(timing.GetEventTimeGroup(DeltaTimeType::Game, EventTimeGroupType::Expansion),
            timing.GetTimeGroup(DeltaTimeType::Game));
  TimingRecord again = timing.Serialize();
  ASSERT_EQ(again.GameGroup->EventTimeGroups->size(), 1u);
  EXPECT_EQ((*again.GameGroup->EventTimeGroups)[0].BaseTime, 5);
}

// Deltas are the host's frame time multiplied by the scale, 0.1 * 2 = 0.2, while AnimationTime
// follows the manual clock: 2 s at scale 3 give 6. Stepping the host adds nothing to it.
TEST_F(TimeGroupTest, TimingGroupsScalesAndDeltas) {
  host::HeadlessHost fx(0.1f);
  FakeEventQuerier events;
  Timing timing(TimingRecord{}, &events);
  EXPECT_EQ(timing.GetEventTimeGroup(DeltaTimeType::Game, EventTimeGroupType::FoodStorageMeatProfit),
            timing.GetTimeGroup(DeltaTimeType::Game));

  timing.SetTimeScale(DeltaTimeType::VIPGame, 2);
  fx.Step(1);
  EXPECT_FLOAT_EQ(timing.GetDeltaTime(DeltaTimeType::VIPGame), 0.2f);
  EXPECT_FLOAT_EQ(timing.GetDeltaTime(DeltaTimeType::Unscaled), 0.1f);

  timing.SetTimeScale(DeltaTimeType::Unscaled, 5);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Cannot change the timescale of the Unscaled time group."));
  EXPECT_EQ(timing.GetTimeScale(DeltaTimeType::Unscaled), 1.0);

  timing.SetTimeScale(DeltaTimeType::Animation, 3);
  clock.Advance(2);
  EXPECT_DOUBLE_EQ(timing.AnimationTime(), 6.0);
  EXPECT_EQ(timing.AnimationTimeSpan(), TimeSpan::FromSeconds(6));
  EXPECT_DOUBLE_EQ(timing.UnscaledGameTime(), 2.0);
  EXPECT_DOUBLE_EQ(Timing::UtcNow(), static_cast<double>(clock.UtcNow().Ticks()) * 1e-7);
}

TEST_F(TimeGroupTest, AMissingGroupIsLoggedAndReadsAsTheDefault) {
  host::HeadlessHost fx(0.1f);
  Timing timing(TimingRecord{}, nullptr);
  const auto bad = static_cast<DeltaTimeType>(7);
  EXPECT_EQ(timing.GetTimeGroup(bad), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Cannot get time group for DeltaTimeType: 7"));
  EXPECT_EQ(timing.GetTimeScale(bad), 1.0);
  timing.SetTimeScale(bad, 2);
  EXPECT_EQ(timing.GetEventTimeGroup(bad, EventTimeGroupType::Expansion), nullptr);
  fx.Step(1);
  EXPECT_FLOAT_EQ(timing.GetDeltaTime(bad), 0.1f);
  // The five are GetTimeGroup, GetTimeScale, SetTimeScale, GetEventTimeGroup and GetDeltaTime, so
  // none of them may log twice by calling another that logs.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 5u);  // one per call
}

// The view can be asked for deltas before it has a Timing. It then returns the raw frame time and
// logs on the first request only; after Initialize the game scale applies, 0.1 * 3 = 0.3.
TEST_F(TimeGroupTest, TheTimingViewHandsOutTheGameDeltas) {
  host::HeadlessHost fx(0.1f);
  Timing timing(TimingRecord{}, nullptr);
  timing.SetTimeScale(DeltaTimeType::Game, 3);
  TimingView& view = fx.host.CreateObject("TimingView").Add<TimingView>();
  ASSERT_EQ(TimingView::Instance(), &view);
  fx.Step(1);
  EXPECT_FLOAT_EQ(view.GetDeltaTime(DeltaTimeType::Game), 0.1f);  // not initialised yet: logged, unscaled
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[TimingView] GetDeltaTime before Initialize"));
  view.GetDeltaTime(DeltaTimeType::Animation);  // every animation asks every frame: said once
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 1u);
  view.Initialize(&timing);
  EXPECT_FLOAT_EQ(view.GetDeltaTime(DeltaTimeType::Game), 0.3f);
}

}  // namespace
}  // namespace fernwake::foundation
