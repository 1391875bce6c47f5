/*
 * Checks the life of a timed action: waiting, completing, cancelling, rescheduling, being saved
 * and rebuilt, and being destroyed from its own callback. The end time is measured on a trusted
 * clock that follows the host's real time, while a routine on the runner does the checking once
 * frames pass. The completion callback and the events all write to one list, so the tests compare
 * order as well as number. Most delays are checked a little before and a little after they end.
 */
#include "foundation/routines/routine_action.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

// The trusted clock of these tests: runs with the host's real time, and jumps when told (a
// confirmation after time in the background).
class JumpingFrameClock final : public ITrustedClock {
 public:
  // A fixed start plus the host's real time plus the jump: at 2.5 seconds of host time with a jump
  // of 60 it reads 12:01:02.5.
  DateTime UtcNow() const override {
    return DateTime(DateTime(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc).Ticks(), DateTimeKind::Utc)
        .AddSeconds(host::Host::Get().clocks().realtimeSinceStartup + jump);
  }
  double jump = 0;
};

class RoutineActionTest : public ::testing::Test {
 protected:
  // Each frame lasts 0.1 seconds, so a delay of 2 seconds takes about 20 steps.
  host::HeadlessHost fx{0.1f};
  JumpingFrameClock clock;
  // Members are destroyed in reverse order, so the runner goes before this scope ends, and the
  // scope ends before the clock it was given.
  ScopedTrustedClock scoped{clock};
  RoutineRunner runner{"GameRoutineRunner"};
  std::vector<std::string> calls;

  RoutineAction::CompleteCallback Record() {
    return [this] { calls.push_back("complete"); };
  }
  // The events write "completed", while the callback from Record writes "complete"; the two must
  // stay distinct for the order checks. Subscribing happens after construction, so an event raised
  // by the constructor would not be seen.
  void Watch(RoutineAction& action) {
    action.CompletedEvent.Subscribe([this](IRoutineAction&) { calls.push_back("completed"); });
    action.CancelledEvent.Subscribe([this](IRoutineAction&) { calls.push_back("cancelled"); });
    action.RescheduledEvent.Subscribe([this](IRoutineAction&) { calls.push_back("rescheduled"); });
  }
  using Calls = std::vector<std::string>;
};

TEST_F(RoutineActionTest, ADelayOfZeroCompletesAtTheFirstCheckCallbackFirst) {
  RoutineAction action(&runner, 0.0, Record());
  Watch(action);
  // Even a delay of zero waits for a frame: nothing completes inside the constructor.
  EXPECT_TRUE(action.IsRunning());
  fx.Step(1);
  EXPECT_EQ(calls, (Calls{"complete", "completed"}));
  EXPECT_FALSE(action.IsRunning());
  fx.Step(5);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RoutineActionTest, CompletesWhenTheTrustedClockPassesTheEndTime) {
  RoutineAction action(&runner, 2.0, Record());
  Watch(action);
  EXPECT_NEAR(action.RemainingTimeSeconds(), 2.0, 1e-9);
  EXPECT_TRUE(action.HasTimeLeft());
  // 19 frames make 1.9 seconds and two more make 2.1. Frame 20 is not checked by itself, because
  // 0.1f is not exact and could fall on either side of the end.
  fx.Step(19);
  EXPECT_TRUE(calls.empty());
  fx.Step(2);
  EXPECT_EQ(calls, (Calls{"complete", "completed"}));
  EXPECT_TRUE(action.StartTime().has_value());
  // Completion clears the end time but keeps the start time; a saved record relies on this
  // difference.
  EXPECT_FALSE(action.EndTime().has_value());
}

TEST_F(RoutineActionTest, CompletingEarlyStopsFirstAndOnlyOnce) {
  // The callback needs the action before it is constructed, so it reads this pointer, which is set
  // before anything can complete.
  RoutineAction* self = nullptr;
  RoutineAction action(&runner, 3600.0, [&] {
    EXPECT_FALSE(self->IsRunning());
    EXPECT_EQ(self->RemainingTimeSeconds(), 0.0);
    calls.push_back("complete");
  });
  self = &action;
  Watch(action);
  action.CompleteAction();
  // The action has already stopped, so a second call runs neither the callback nor the event.
  action.CompleteAction();
  EXPECT_EQ(calls, (Calls{"complete", "completed"}));
  fx.Step(3);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Warning), 0u);
}

TEST_F(RoutineActionTest, CancelRaisesEveryTimeAndNeverCompletes) {
  RoutineAction action(&runner, 1.0, Record());
  Watch(action);
  action.CancelAction();
  action.CancelAction();
  // 20 frames are 2 seconds, well past the original end at 1 second.
  fx.Step(20);
  EXPECT_EQ(calls, (Calls{"cancelled", "cancelled"}));
  EXPECT_FALSE(action.IsRunning());
  // TimeLeft throws on a stopped action, while RemainingTimeSeconds answers zero; callers unsure
  // of the state need the second.
  EXPECT_THROW((void)action.TimeLeft(), RoutineActionNotRunningError);
  EXPECT_EQ(action.RemainingTimeSeconds(), 0.0);
  EXPECT_FALSE(action.HasTimeLeft());
}

TEST_F(RoutineActionTest, RescheduleMovesTheRunningWait) {
  RoutineAction action(&runner, 3600.0, Record());
  Watch(action);
  // The new delay counts from now and replaces the hour: 99 frames reach 9.9 seconds and two more
  // reach 10.1.
  action.Reschedule(10.0);
  EXPECT_EQ(calls, (Calls{"rescheduled"}));
  EXPECT_NEAR(action.TimeLeft().TotalSeconds(), 10.0, 1e-9);
  fx.Step(99);
  EXPECT_EQ(calls.size(), 1u);
  fx.Step(2);
  EXPECT_EQ(calls, (Calls{"rescheduled", "complete", "completed"}));

  // A stopped action gets an end time but no wait: only CompleteAction finishes it.
  calls.clear();
  action.Reschedule(clock.UtcNow().AddSeconds(1));
  EXPECT_TRUE(action.IsRunning());
  fx.Step(30);
  EXPECT_EQ(calls, (Calls{"rescheduled"}));
  action.CompleteAction();
  EXPECT_EQ(calls, (Calls{"rescheduled", "complete", "completed"}));
}

TEST_F(RoutineActionTest, RebuiltActionsCompleteOnceAndFinishedOnesStayFinished) {
  RoutineActionRecord running;
  RoutineActionRecord finished;
  {
    RoutineAction a(&runner, 5.0, nullptr);
    running = a.Serialize();
    EXPECT_TRUE(running.StartTime && running.EndTime);
    a.CompleteAction();
    // A start time without an end time is what marks the record as finished, so the action rebuilt
    // from it does not run.
    finished = a.Serialize();
    EXPECT_TRUE(finished.StartTime.has_value());
    EXPECT_FALSE(finished.EndTime.has_value());
  }
  clock.jump = 60;  // the game was closed past the end time
  RoutineAction due(running, &runner, Record());
  Watch(due);
  RoutineAction done(finished, &runner, [&] { calls.push_back("paid again"); });
  fx.Step(3);
  EXPECT_EQ(calls, (Calls{"complete", "completed"}));
  EXPECT_FALSE(done.IsRunning());
  EXPECT_EQ(done.StartTime(), finished.StartTime);
}

TEST_F(RoutineActionTest, TimeAwayCountsThroughTheTrustedClock) {
  RoutineAction action(&runner, 1800.0, Record());
  fx.host.EnterBackground();
  // An hour away outlasts the half hour delay, but returning alone completes nothing; the check
  // needs the next frame.
  fx.host.AdvanceWhileAway(3600);
  fx.host.ReturnToForeground();
  EXPECT_TRUE(calls.empty());
  fx.Step(1);
  EXPECT_EQ(calls, (Calls{"complete"}));
}

TEST_F(RoutineActionTest, WithoutARunnerOnlyCompleteActionFinishes) {
  RoutineAction action(nullptr, 0.0, Record());
  fx.Step(5);
  EXPECT_TRUE(calls.empty());
  action.CompleteAction();
  EXPECT_EQ(calls, (Calls{"complete"}));
}

TEST_F(RoutineActionTest, ACompletionMayReleaseItsOwnAction) {
  auto action = std::make_unique<RoutineAction>(&runner, 0.0, nullptr);
  RoutineAction* raw = action.get();
  // The subscribed lambda must be copyable, so the unique_ptr sits in a shared one. The action's
  // event then holds its own owner, a cycle that the reset inside the handler breaks.
  auto owner = std::make_shared<std::unique_ptr<RoutineAction>>(std::move(action));
  raw->CompletedEvent.Subscribe([owner](IRoutineAction&) { owner->reset(); });
  fx.Step(2);
  EXPECT_EQ(*owner, nullptr);

  // Released from the completion callback itself: the completed notice is skipped.
  auto holder = std::make_shared<std::unique_ptr<RoutineAction>>();
  *holder = std::make_unique<RoutineAction>(&runner, 0.0, [holder] { holder->reset(); });
  fx.Step(2);
  EXPECT_EQ(*holder, nullptr);
  // Released while still waiting: its routine stops with it.
  { RoutineAction shortLived(&runner, 0.5, Record()); }
  // 10 frames are 1 second, past the 0.5 seconds the destroyed action was waiting for.
  fx.Step(10);
  EXPECT_TRUE(calls.empty());
}

TEST_F(RoutineActionTest, ADelayThatIsNotANumberIsLoggedAndTakenAsZero) {
  RoutineAction action(&runner, std::numeric_limits<double>::quiet_NaN(), Record());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[RoutineAction] A delay must be a finite number"));
  fx.Step(1);
  EXPECT_EQ(calls, (Calls{"complete"}));
  RoutineAction far(&runner, std::numeric_limits<double>::infinity(), Record());
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
  // Finite but far beyond what a DateTime can hold, so the end time stops at the maximum instead
  // of overflowing.
  RoutineAction farButFinite(&runner, 1e300, Record());
  EXPECT_EQ(farButFinite.EndTime(), DateTime::MaxValue());
}

}  // namespace
}  // namespace fernwake::foundation
