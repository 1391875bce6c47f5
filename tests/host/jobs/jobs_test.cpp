/*
 * Checks that scheduled jobs run where and when their mode says, and that the guards of the
 * containers they name are held from Schedule until Complete. A job is scheduled with the guards
 * of the containers it uses, handles may be combined, and Complete is the point after which
 * results can be read. The mode and the guard switch are static state shared by the tests, so a
 * test that changes one puts it back.
 */
#include "host/jobs/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/jobs/native_containers.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

struct ModeCase {
  const char* name;
  JobMode mode;
};

// Runs its tests once per mode. The host member is built before SetUp picks the mode, and TearDown
// goes back to inline while that host still exists; the plain tests below rely on finding inline
// mode.
class JobsModeTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override { Jobs::SetMode(GetParam().mode, 3); }
  void TearDown() override { Jobs::SetMode(JobMode::InlineOnComplete); }
  HeadlessHost fx;
};

TEST_P(JobsModeTest, CompleteReturnsOnceEveryCombinedJobHasRunAndReleasesTheGuards) {
  NativeMap<int, int> guarded("Squares", 64);
  // Sized up front so that no job makes the vector grow: writes to separate elements from several
  // threads do not race, but a reallocation would.
  std::vector<int> squares(100, 0);
  std::vector<JobHandle> handles;
  // Each job writes only its own slot.
  for (int i = 0; i < 100; ++i)
    handles.push_back(Jobs::Schedule([&squares, i] { squares[i] = i * i; }, {&guarded.Guard()}));
  JobHandle all = Jobs::Combine(handles);
  // On the pool some jobs may have finished by now, yet the count is still 100: a guard is let go
  // at Complete, not when its job ends.
  EXPECT_EQ(guarded.Guard().Scheduled(), 100);
  Jobs::Complete(all);
  EXPECT_TRUE(all.IsCompleted());
  EXPECT_EQ(guarded.Guard().Scheduled(), 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(squares[i], i * i);
  // A second Complete, and an empty handle, do nothing.
  Jobs::Complete(all);
  Jobs::Complete(JobHandle());
  EXPECT_EQ(guarded.Guard().Scheduled(), 0);
}

// The exception does not reach the caller of Complete in either mode; its text ends up in the
// error log.
TEST_P(JobsModeTest, AJobThatThrowsIsLoggedAtComplete) {
  JobHandle h = Jobs::Schedule([] { throw std::runtime_error("no road"); });
  Jobs::Complete(h);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "[Jobs] A job failed: no road"));
}

INSTANTIATE_TEST_SUITE_P(Modes, JobsModeTest,
                         ::testing::Values(ModeCase{"Inline", JobMode::InlineOnComplete},
                                           ModeCase{"Pool", JobMode::ThreadPool}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobsTest, InlineJobsRunOnlyAtCompleteOnTheMainThreadInScheduleOrder) {
  HeadlessHost fx;
  ASSERT_EQ(Jobs::Mode(), JobMode::InlineOnComplete);
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  JobHandle a = Jobs::Schedule([&] { order.push_back(1), threads.push_back(std::this_thread::get_id()); });
  JobHandle b = Jobs::Schedule([&] { order.push_back(2), threads.push_back(std::this_thread::get_id()); });
  JobHandle c = Jobs::Schedule([&] { order.push_back(3); });
  // Passing frames do not start inline jobs; without a Complete they stay pending.
  fx.Step(2);
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(a.IsCompleted());
  // Combined in another order: still run in the order they were scheduled.
  const JobHandle both[] = {b, a};
  Jobs::Complete(Jobs::Combine(both));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
  EXPECT_FALSE(c.IsCompleted());
  // The job captures locals by reference, so it has to run before they go out of scope.
  Jobs::Complete(c);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(JobsTest, PoolJobsRunOnWorkerThreads) {
  HeadlessHost fx;
  Jobs::SetMode(JobMode::ThreadPool, 2);
  EXPECT_EQ(Jobs::WorkerCount(), 2);
  // The flags are atomic because both threads use them while the job runs. The plain thread id is
  // written by the worker and read only after Complete has waited for it.
  std::atomic<bool> started{false}, release{false};
  std::thread::id ranOn;
  JobHandle h = Jobs::Schedule([&] {
    started = true;
    while (!release.load()) std::this_thread::yield();
    ranOn = std::this_thread::get_id();
  });
  // Once a worker runs it, Complete can only wait for it.
  while (!started.load()) std::this_thread::yield();
  EXPECT_FALSE(h.IsCompleted());
  release = true;
  Jobs::Complete(h);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  Jobs::SetMode(JobMode::InlineOnComplete);
  EXPECT_EQ(Jobs::WorkerCount(), 0);
}

TEST(JobsGuardDeathTest, MainThreadCodeTouchingAContainerOfAScheduledJobAbortsNamingIt) {
  HeadlessHost fx;
  const bool was = Jobs::GuardEnabled();
  Jobs::SetGuardEnabled(true);
  NativeSet<int> roads("Road cells of Pedestrian", 8);
  roads.Add(1);
  JobHandle h = Jobs::Schedule([&] { EXPECT_TRUE(roads.Contains(1)); }, {&roads.Guard()});
  // The death check runs its statement in a child process, so the abort ends that child and this
  // test carries on with the job still pending. The expected text includes the name given to the
  // container.
  EXPECT_DEATH((void)roads.Contains(1), "Road cells of Pedestrian was touched by main-thread code");
  // Inside the (inline) job the container is the job's: no trip.
  Jobs::Complete(h);
  EXPECT_TRUE(roads.Contains(1));
  Jobs::SetGuardEnabled(was);
}

TEST(JobsGuardTest, WithTheGuardOffNothingTrips) {
  HeadlessHost fx;
  const bool was = Jobs::GuardEnabled();
  Jobs::SetGuardEnabled(false);
  NativeMap<int, int> values("Values", 4);
  JobHandle h = Jobs::Schedule([] {}, {&values.Guard()});
  // The same kind of access that aborts with the guard on, a main-thread read while a job is
  // scheduled, just returns the count here.
  EXPECT_EQ(values.Count(), 0u);
  Jobs::Complete(h);
  values.Dispose();
  EXPECT_FALSE(values.IsCreated());
  Jobs::SetGuardEnabled(was);
}

}  // namespace
}  // namespace host
