/*
 * Checks a process that earns one stack per interval of clock time up to a maximum. Saved builds
 * the stored state, Process loads it, and loading earns nothing: UpdateStats must run first to
 * catch up on the elapsed time and start the wait. From then on At moves the hand clock and steps
 * the host, which lets the waiting routine see the new time. Further tests cover collecting, an
 * outside limit on additions, stopping the wait, and saving.
 */
#include "buildings/modules/stacking_profit_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/routines/routine_runner.h"
#include "host/testing/headless_host.h"
#include "support/hand_clock.h"

namespace fernwake::buildings {
namespace {

using persistence::StorageDictionary;

// Plays both roles at once: as effector it limits how many stacks may be added, and as listener it
// uses up that limit with each addition it hears of.
class PowerLimit final : public IStackEffector, public IStackListener {
 public:
  bool CanEffectStacks() const override { return true; }
  int32_t StacksRemaining() const override { return remaining; }
  void OnStacksAdded(int64_t amount) override {
    added += amount;
    remaining -= static_cast<int32_t>(amount);
  }
  int32_t remaining = 0;
  int64_t added = 0;
};

StorageDictionary Saved(double start, int64_t stacks, int64_t max, double interval) {
  StorageDictionary node;
  node.Set(StackingProfitProcess::StartTimeKey, start);
  node.Set(StackingProfitProcess::CurrentStacksKey, stacks);
  node.Set(StackingProfitProcess::MaxStacksKey, max);
  node.Set(StackingProfitProcess::SecondsPerIntervalKey, interval);
  return node;
}

class StackingProfitTest : public ::testing::Test {
 protected:
  std::unique_ptr<StackingProfitProcess> Process(StorageDictionary node = {}, PowerLimit* power = nullptr) {
    // The same object is passed as effector and listener; null means the process has neither. The
    // subscription follows loading, and the counter is shared by the processes of a test.
    auto process = std::make_unique<StackingProfitProcess>(std::move(node), runner, clock, power, power);
    process->CurrentProfitChangedEvent.Subscribe([this] { ++changes; });
    return process;
  }
  // Moves the clock, then lets the routines look at it.
  void At(double seconds) {
    // The clock must move before the step, or the routine would still read the old time.
    clock.now = seconds;
    fx.Step();
  }

  // Declared before the runner, so it is built earlier and destroyed later. Processes are locals
  // of the tests and go before both.
  host::HeadlessHost fx{0.05f};
  foundation::RoutineRunner runner{"ProfitRunner"};
  fernwake::testing::HandClock clock;
  int changes = 0;
};

TEST_F(StackingProfitTest, FirstUpdateCatchesUpOnTheClockReading) {
  struct Case {
    const char* name;
    double interval;
    double now;
    int64_t stacks;
    double start;
    bool waiting;
  } cases[] = {
      {"three intervals", 10, 137, 3, 130, true},
      {"past the maximum: the extra intervals are used up", 10, 1005, 5, 1000, false},
      {"clock behind the start earns nothing", 10, 90, 0, 100, true},
      {"interval 0", 0, 137, 0, 137, false},
      {"negative interval", -10, 137, 0, 137, false},
      {"interval 0 at the start time (0 / 0)", 0, 100, 0, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.now = c.now;
    auto process = Process(Saved(100, 0, 5, c.interval));
    EXPECT_EQ(process->CurrentStacks(), 0);  // loading earns nothing
    process->UpdateStats(5, c.interval);
    EXPECT_EQ(process->CurrentStacks(), c.stacks);
    EXPECT_DOUBLE_EQ(process->StartTime(), c.start);
    EXPECT_EQ(process->IsWaiting(), c.waiting);
  }
}

TEST_F(StackingProfitTest, HugeQuotientsAreClampedBeforeTheyBecomeIntegers) {
  clock.now = 1e300;
  // 1e300 / 1e-300 is too large for a double and becomes infinity. Converting that to an integer
  // is undefined, so it must be limited to the maximum of 3 first.
  auto process = Process(Saved(0, 0, 3, 1e-300));
  process->UpdateStats(3, 1e-300);
  EXPECT_EQ(process->CurrentStacks(), 3);
}

TEST_F(StackingProfitTest, TheWaitEarnsOneStackPerIntervalUntilFull) {
  clock.now = 100;
  auto process = Process(Saved(100, 0, 2, 10));
  process->UpdateStats(2, 10);
  At(109.9);
  EXPECT_EQ(process->CurrentStacks(), 0);
  EXPECT_NEAR(process->CompletionPercentage(), 0.99f, 1e-4);
  // The interval ends exactly at 110, and reaching that time is enough; it need not be passed.
  At(110);
  EXPECT_EQ(process->CurrentStacks(), 1);
  EXPECT_DOUBLE_EQ(process->StartTime(), 110);
  // A frozen clock keeps the time left; moving it again lets the same wait finish.
  At(115);
  // The second step sees an unchanged clock. The stack is due at 110 + 10 = 120, so 5 seconds
  // remain.
  At(115);
  EXPECT_DOUBLE_EQ(process->TimeLeft(), 5);
  At(121);
  EXPECT_EQ(process->CurrentStacks(), 2);
  EXPECT_TRUE(process->IsMaxed());
  EXPECT_FALSE(process->IsWaiting());
  EXPECT_EQ(changes, 2);
}

TEST_F(StackingProfitTest, UpdateDuringAWaitEarnsWhatFellDueThisFrame) {
  clock.now = 100;
  auto process = Process(Saved(100, 0, 5, 10));
  process->UpdateStats(5, 10);
  clock.now = 125;  // the wait has not looked at the clock yet
  // The 25 seconds so far are settled at the old interval of 10, giving 2 stacks and a start of
  // 120; at 20 they would give only 1. The new interval applies from there, so the next stack is
  // due at 140.
  process->UpdateStats(5, 20);
  EXPECT_EQ(process->CurrentStacks(), 2);
  EXPECT_DOUBLE_EQ(process->StartTime(), 120);
  At(139.9);
  EXPECT_EQ(process->CurrentStacks(), 2);
  At(140);
  EXPECT_EQ(process->CurrentStacks(), 3);
}

TEST_F(StackingProfitTest, Collecting) {
  clock.now = 100;
  {
    SCOPED_TRACE("full: the next interval starts at the collection");
    auto process = Process(Saved(0, 3, 3, 10));
    process->UpdateStats(3, 10);
    clock.now = 107;
    int64_t collected = 0;
    EXPECT_TRUE(process->TryCollectStacks(collected));
    EXPECT_EQ(collected, 3);
    // Time spent full earns nothing, so the start moves to the moment of collecting and the wait
    // begins again.
    EXPECT_DOUBLE_EQ(process->StartTime(), 107);
    EXPECT_TRUE(process->IsWaiting());
  }
  {
    SCOPED_TRACE("partly filled: the running interval goes on");
    clock.now = 100;
    auto process = Process(Saved(95, 1, 3, 10));
    process->UpdateStats(3, 10);
    clock.now = 102;
    int64_t collected = 0;
    EXPECT_TRUE(process->TryCollectStacks(collected));
    EXPECT_EQ(collected, 1);
    // The 7 seconds since 95 are kept, so the next stack is still due at 105.
    EXPECT_DOUBLE_EQ(process->StartTime(), 95);
  }
  {
    SCOPED_TRACE("empty: false, still an event");
    auto process = Process(Saved(clock.now, 0, 3, 10));
    process->UpdateStats(3, 10);
    changes = 0;
    // Preset to 7 to show that a failed collection overwrites the output with 0.
    int64_t collected = 7;
    EXPECT_FALSE(process->TryCollectStacks(collected));
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(StackingProfitTest, AnEffectorCapsAdditionsAndTheListenerHearsOnlyRealOnes) {
  PowerLimit power;
  power.remaining = 2;
  clock.now = 150;
  auto process = Process(Saved(100, 0, 10, 10), &power);
  // 50 seconds make 5 stacks due and the maximum of 10 would allow them, but the effector lets
  // through only 2.
  process->UpdateStats(10, 10);
  EXPECT_EQ(process->CurrentStacks(), 2);
  EXPECT_EQ(power.added, 2);
  const int before = changes;
  // The limit is now used up, so even a forced addition does nothing: no stack, no call to the
  // listener, no event.
  process->ForceAddStack();
  EXPECT_EQ(process->CurrentStacks(), 2);
  EXPECT_EQ(power.added, 2);
  EXPECT_EQ(changes, before);
}

TEST_F(StackingProfitTest, CompletionWithoutARunningInterval) {
  clock.now = 5;
  // 15 of 10 seconds have passed, which would be 1.5; the result stops at 1. An interval of 0 also
  // counts as complete instead of being divided by.
  EXPECT_FLOAT_EQ(Process(Saved(-10, 0, 3, 10))->CompletionPercentage(), 1.0f);  // due at 0
  EXPECT_FLOAT_EQ(Process(Saved(4, 0, 3, 0))->CompletionPercentage(), 1.0f);
}

TEST_F(StackingProfitTest, ReleasingOrDroppingStopsTheWait) {
  clock.now = 0;
  auto released = Process(Saved(0, 0, 3, 10));
  released->UpdateStats(3, 10);
  released->Release();
  auto dropped = Process(Saved(0, 0, 3, 10));
  dropped->UpdateStats(3, 10);
  dropped.reset();
  // Five intervals have passed by 50, so a wait still running would have earned stacks. For the
  // dropped process, the steps must not reach the destroyed object.
  At(50);
  At(50);
  EXPECT_EQ(released->CurrentStacks(), 0);
  EXPECT_FALSE(released->IsWaiting());
}

TEST_F(StackingProfitTest, SavesItsFourKeysAndReadsBadOnesAsDefaults) {
  clock.now = 42;
  auto process = Process(Saved(30, 1, 4, 6));
  const StorageDictionary saved = process->Serialize();
  // At 42 two intervals of 6 have passed since 30, yet neither loading nor saving counts them:
  // stacks and start come back as stored.
  auto again = Process(saved);
  EXPECT_EQ(again->CurrentStacks(), 1);
  EXPECT_EQ(again->MaxStacks(), 4);
  EXPECT_DOUBLE_EQ(again->SecondsPerInterval(), 6);
  EXPECT_DOUBLE_EQ(again->StartTime(), 30);

  StorageDictionary bad;
  bad.Set(StackingProfitProcess::StartTimeKey, "soon");
  bad.Set(StackingProfitProcess::MaxStacksKey, true);
  auto read = Process(bad);
  // An unreadable start time falls back to the current clock reading, not to 0, which would make
  // 42 seconds look already elapsed.
  EXPECT_DOUBLE_EQ(read->StartTime(), 42);
  EXPECT_EQ(read->MaxStacks(), 0);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[StackingProfitProcess]"));
}

}  // namespace
}  // namespace fernwake::buildings
