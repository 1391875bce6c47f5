/*
 * Checks the waits that end at a time of a time group, of the unscaled clock or of the calendar.
 * Routines run on a headless host with frames of 0.25 seconds and can resume on a frame alone, so
 * the expected durations are multiples of 0.25. FrameClock is installed as the trusted clock and
 * derives its date from the host's real time, which lets the calendar waits advance with the same
 * frames as the others.
 */
#include "foundation/routines/clock_waits.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

const DateTime kStart(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);

// Follows the host's real time, as the trusted clock does in the foreground.
class FrameClock final : public ITrustedClock {
 public:
  DateTime UtcNow() const override { return kStart.AddSeconds(host::Host::Get().clocks().realtimeSinceStartup); }
};

// The wait is taken by value, so the suspended coroutine shares ownership of it while the runner
// polls it.
host::Routine WaitThen(std::shared_ptr<host::WaitObject> wait, double* resumedAt) {
  co_yield wait;
  *resumedAt = host::Host::Get().clocks().realtimeSinceStartup;
}

class ClockWaitsTest : public ::testing::Test {
 protected:
  // Starts a routine waiting on `wait` and returns when (real seconds) it resumed, -1 if not within
  // `seconds`.
  double ResumeTime(std::shared_ptr<host::WaitObject> wait, double seconds = 60) {
    // A real resume time can't be negative, so -1 stands for not resumed yet, both in the loop and
    // in the result.
    double resumedAt = -1;
    runner.StartRoutine(WaitThen(std::move(wait), &resumedAt));
    double start = fx.clocks().realtimeSinceStartup;
    while (resumedAt < 0 && fx.clocks().realtimeSinceStartup - start < seconds) fx.Step(1);
    return resumedAt < 0 ? -1 : resumedAt - start;
  }

  // A quarter second is exact in binary, so sums of frames carry no rounding error and can be
  // compared with EXPECT_DOUBLE_EQ. The members below depend on this order: the clock reads the
  // host, and the scope that installs the clock is destroyed before it.
  host::HeadlessHost fx{0.25f};
  FrameClock clock;
  ScopedTrustedClock scoped{clock};
  RoutineRunner runner{"GameRoutineRunner"};
  Timing timing{TimingRecord{}, nullptr};
};

// Waits end a little before a frame boundary, so each resumes on a known frame (frames of 0.25 s).
TEST_F(ClockWaitsTest, GroupWaitsFollowTheirGroupsScale) {
  // At scale 2 the 9.9 group seconds last 4.95 real ones, and the next frame is at 5.0. The
  // VIPGame wait takes 9.9 / 4 = 2.475, so 2.5; the Game scale of 2 doesn't multiply into it.
  timing.SetTimeScale(DeltaTimeType::Game, 2);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitForGameTimeSeconds>(timing, 9.9)), 5.0);
  timing.SetTimeScale(DeltaTimeType::VIPGame, 4);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitForVIPGameTimeSeconds>(timing, 9.9)), 2.5);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitForAnimationTimeSeconds>(timing, 2.9)), 3.0);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitForUnscaledTimeSeconds>(1.4)), 1.5);
}

TEST_F(ClockWaitsTest, AScaleChangeDuringTheWaitChangesWhatIsLeft) {
  TimeGroup* game = timing.GetTimeGroup(DeltaTimeType::Game);
  double resumedAt = -1;
  runner.StartRoutine(WaitThen(std::make_shared<WaitForTimeGroupSeconds>(game, 10), &resumedAt));
  fx.Run(4);  // 4 of 10 group seconds
  game->SetScale(0);
  fx.Run(20);
  EXPECT_LT(resumedAt, 0);
  game->SetScale(3);  // 6 left at three times the speed
  // Two seconds would do for the remaining 6 at scale 3; the extra frame leaves room for the step
  // on which the routine resumes. The resume is due at 4 + 20 + 2 = 26, give or take one frame.
  fx.Run(2.25);
  EXPECT_NEAR(resumedAt, 26.0, 0.26);
}

TEST_F(ClockWaitsTest, WaitUntilTargetsAnAbsoluteGroupTime) {
  TimeGroup* game = timing.GetTimeGroup(DeltaTimeType::Game);
  fx.Run(3);
  // The group already stands at 3, so a target of 4.9 leaves 1.9 seconds, which end on the frame
  // at 2.0.
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitUntilTimeGroupSeconds>(game, 4.9)), 2.0);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitUntilTimeGroupSeconds>(game, 1)), 0.25);  // already past
}

TEST_F(ClockWaitsTest, DateTimeWaitsWarnAboutTheOtherKindButWaitAnyway) {
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitUntilUTCDateTime>(kStart.AddSeconds(1.9))), 2.0);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);

  // SpecifyKind changes the label and leaves the clock reading alone, so the moment waited for is
  // still one second ahead and the mismatch shows up in the log.
  auto local = DateTime::SpecifyKind(clock.UtcNow().AddSeconds(1), DateTimeKind::Local);
  EXPECT_GE(ResumeTime(std::make_shared<WaitUntilUTCDateTime>(local)), 1.0);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "You are starting `WaitUntilUTCDateTime` with a `Local` `DateTimeKind`!"));

  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitUntilLocalDateTime>(TrustedClock::Now().AddSeconds(0.9))), 1.0);
  // This is a local reading labelled as UTC. The wait compares the reading as it stands;
  // converting it by its label would shift the end by the time zone's offset.
  auto utc = TrustedClock::Now().AddSeconds(0.9);
  utc = DateTime::SpecifyKind(utc, DateTimeKind::Utc);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitUntilLocalDateTime>(utc)), 1.0);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "You are starting `WaitUntilLocalDateTime` with a `Utc` `DateTimeKind`!"));
}

TEST_F(ClockWaitsTest, AMissingGroupIsLoggedAndTheWaitEndsAtOnce) {
  // A wait that is over at once still costs the frame until the runner looks at it again, hence
  // 0.25 and not 0.
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitForTimeGroupSeconds>(nullptr, 10)), 0.25);
  EXPECT_DOUBLE_EQ(ResumeTime(std::make_shared<WaitUntilTimeGroupSeconds>(nullptr, 10)), 0.25);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[WaitForTimeGroupSeconds] No time group to wait on"));
}

}  // namespace
}  // namespace fernwake::foundation
