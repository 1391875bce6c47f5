/*
 * Drives delayed, next-frame and repeating calls, which are addressed by an owner and an action,
 * on a headless host whose time moves when the test steps it. The fixture's action records the
 * frame time of its calls, so a test can tell both how often and when it ran, while IsInvoking and
 * the log show what is still pending. The invoker is reached through static functions and its
 * state outlives a test, which is why the fixture resets it afterwards.
 */
#include "foundation/routines/action_invoker.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

// TearDown runs while the host and the owner still exist. Members are then destroyed in reverse
// order, so the owner goes before the host.
class ActionInvokerTest : public ::testing::Test {
 protected:
  void TearDown() override { ActionInvoker::ResetForTesting(); }
  host::HeadlessHost fx;
  host::RoutineHost owner;
  std::vector<double> calls;  // frame time of each call
  host::Action action = [this] { calls.push_back(fx.clocks().time); };
};

TEST_F(ActionInvokerTest, OneShotRunsOnceAndIsPendingUntilThen) {
  ActionInvoker::Invoke(owner, action, 0.5f, false);
  EXPECT_TRUE(ActionInvoker::IsInvoking(owner, action));
  // The two runs bracket the deadline of 0.5: 0.45 lies before it, 0.55 after.
  fx.Run(0.45);
  EXPECT_TRUE(calls.empty());
  fx.Run(0.1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(ActionInvoker::IsInvoking(owner, action));
  fx.Run(1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ActionInvokerTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
  // The marker -1 can't be a frame time, so the recorded list shows which of the two actions ran.
  host::Action real = [this] { calls.push_back(-1); };
  fx.host.SetTimeScale(0);
  ActionInvoker::Invoke(owner, action, 0.2f, false);
  ActionInvoker::Invoke(owner, real, 0.2f, true);
  fx.Step(30);
  EXPECT_EQ(calls, std::vector<double>{-1});
  fx.host.SetTimeScale(1);
}

TEST_F(ActionInvokerTest, NextFrameAndCancel) {
  ActionInvoker::InvokeNextFrame(owner, action);
  // The call must not happen inside InvokeNextFrame itself.
  EXPECT_TRUE(calls.empty());
  fx.Step(1);
  EXPECT_EQ(calls.size(), 1u);

  ActionInvoker::Invoke(owner, action, 0.1f, false);
  ActionInvoker::CancelInvoke(owner, action);
  EXPECT_FALSE(ActionInvoker::IsInvoking(owner, action));
  fx.Run(0.5);
  EXPECT_EQ(calls.size(), 1u);

  host::Action never = [] {};
  // Cancelling an action that was never scheduled does nothing and logs nothing.
  ActionInvoker::CancelInvoke(owner, never);
  EXPECT_TRUE(fx.logs.Entries().empty());
}

// A later schedule of a pending action replaces the earlier one: the earlier one's wake-up neither
// calls the action nor removes the newer entry.
TEST_F(ActionInvokerTest, OverridingScheduleReplacesTheEarlierOne) {
  struct Case {
    float first, second;
  };
  // Both orders are needed: in one the replaced schedule would wake before the new one, in the
  // other after it.
  for (Case c : {Case{0.5f, 1.0f}, Case{1.0f, 0.5f}}) {
    SCOPED_TRACE(c.first);
    calls.clear();
    fx.logs.Clear();
    double start = fx.clocks().time;
    ActionInvoker::Invoke(owner, action, c.first, false);
    ActionInvoker::Invoke(owner, action, c.second, false);
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "[ActionInvoker] Overriding enumerator for action 'Delegate'."));
    // 0.75 lies between the two delays, so at this point the call has been made just when the
    // second delay is the 0.5 one.
    fx.Run(0.75);
    EXPECT_EQ(calls.size(), c.second < 0.75f ? 1u : 0u);
    EXPECT_EQ(ActionInvoker::IsInvoking(owner, action), c.second > 0.75f);
    fx.Run(1);
    // By now 1.75 seconds have passed and both wake-ups are over; a second call would come from
    // the replaced schedule.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0] - start, c.second, 0.02);
  }
}

TEST_F(ActionInvokerTest, RepeatingWithRateZeroRunsOncePerFrame) {
  ActionInvoker::InvokeRepeating(owner, action, 0, 0, false);
  EXPECT_TRUE(calls.empty());
  fx.Step(5);
  EXPECT_EQ(calls.size(), 5u);
  ActionInvoker::CancelInvoke(owner, action);
  fx.Step(5);
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(ActionInvokerTest, SecondRepeatingScheduleTakesOverAndCancelStopsIt) {
  ActionInvoker::InvokeRepeating(owner, action, 0.1f, 0.1f, false);
  // Calls fall at 0.1 and 0.2; the next would be due at 0.3.
  fx.Run(0.25);
  EXPECT_EQ(calls.size(), 2u);
  ActionInvoker::InvokeRepeating(owner, action, 0.5f, 0.5f, false);
  fx.Run(1.0);
  // Only the newer schedule: calls at +0.5 and +1.0.
  EXPECT_EQ(calls.size(), 4u);
  ActionInvoker::CancelInvoke(owner, action);
  fx.Run(2);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ActionInvokerTest, ThrowingRepeatingActionEndsItsSchedule) {
  host::Action throwing = [] { throw std::runtime_error("invoke failed"); };
  ActionInvoker::InvokeRepeating(owner, throwing, 0, 0.1f, false);
  // With a rate of 0.1 the action would be due again, but after the exception the schedule is gone
  // and no longer counts as pending.
  fx.Step(2);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "invoke failed"));
  EXPECT_FALSE(ActionInvoker::IsInvoking(owner, throwing));
}

}  // namespace
}  // namespace fernwake::foundation
