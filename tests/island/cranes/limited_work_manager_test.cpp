/*
 * Runs the worker pool against a clock the test moves by hand and checks how many workers are
 * free, which events go out and what survives a save. A job books workers until a finish time on
 * one of two clocks, so a test reads that clock, books, then advances real time. The pool reads
 * and writes the StorageDictionary it is given, which lets one test hand the same node to a second
 * pool and another damage the node before the pool reads it.
 */
#include "island/cranes/limited_work_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "island/cranes/crane_fixture.h"

namespace fernwake::island::testing {
namespace {

using persistence::StorageDictionary;

class LimitedWorkManagerTest : public CraneTest {
 protected:
  // Finish times are absolute readings of the clock a job is booked on, so a test forms them as
  // this value plus a duration.
  double Now(JobClock clock) const {
    return clock == JobClock::VIPGame
               ? timing.VIPGameTime()
               : timing.GetEventTimeGroup(foundation::DeltaTimeType::Game, foundation::EventTimeGroupType::Expansion)
                     ->GetTime();
  }
};

// Two cranes, one job holding both until 100 s from now on its clock. The VIP perk runs the VIPGame
// clock at twice the speed of the Game clock, under the Expansion clock: a job is measured on the
// clock it was booked on, not on the VIPGame clock.
TEST_F(LimitedWorkManagerTest, AJobHoldsItsWorkersUntilItsClockReachesTheFinishTime) {
  struct Case {
    const char* name;
    JobClock clock;
    double realSeconds;
    int32_t available;
  };
  // At double speed 49.95 real seconds are 99.9 on the VIPGame clock, short of 100, while 50 make
  // exactly 100, and a job that has just reached its finish time already counts as over. The
  // Expansion clock has moved only 50 by then, so its job keeps both workers.
  const Case cases[] = {
      {"VIPGame, just before", JobClock::VIPGame, 49.95, 0},
      {"VIPGame, at the finish", JobClock::VIPGame, 50, 2},
      {"Expansion, when the VIPGame clock has passed it", JobClock::Expansion, 50, 0},
      {"Expansion, just before", JobClock::Expansion, 99.9, 0},
      {"Expansion, just after", JobClock::Expansion, 100.05, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, 2.0);
    LimitedWorkManager pool(StorageDictionary{}, timing, 2);
    // Earlier cases have already moved the shared clock, so the finish time is counted from the
    // present reading and not from zero.
    pool.StartTracking("block-1", Now(c.clock) + 100, 2, c.clock);
    clock.Advance(c.realSeconds);
    EXPECT_EQ(pool.AvailableWorkerCount(), c.available);
    EXPECT_EQ(pool.OccupiedWorkerCount(), 2 - c.available);
    // A finished job frees its workers but stays until its owner ends it.
    EXPECT_EQ(pool.Jobs().size(), 1u);
  }
}

TEST_F(LimitedWorkManagerTest, EventsOfTrackingAndAddingWorkers) {
  LimitedWorkManager pool(StorageDictionary{}, timing, 2);
  std::vector<std::string> raised;
  pool.JobCountChangedEvent.Subscribe(
      [&](int32_t used, int32_t total) { raised.push_back("jobs " + std::to_string(used) + "/" + std::to_string(total)); });
  pool.WorkerCountChangedEvent.Subscribe([&](int32_t delta) { raised.push_back("added " + std::to_string(delta)); });

  pool.FinishTracking("unknown");
  EXPECT_TRUE(raised.empty());

  pool.StartTracking("house", timing.VIPGameTime() + 10, 1);
  pool.AddWorkers(1);
  // The same identifier replaces the job instead of adding to it: 3 workers are then in use, not 1
  // + 3 = 4, and a single event reports the change.
  pool.StartTracking("house", timing.VIPGameTime() + 20, 3);
  pool.FinishTracking("house");
  // AddWorkers(1) gives two events, first the job count with the new total of 3, then the number
  // added.
  EXPECT_EQ(raised, (std::vector<std::string>{"jobs 1/2", "jobs 1/3", "added 1", "jobs 3/3", "jobs 0/3"}));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "The building 'house' is already being tracked! The current entry will be replaced "
                               "(finishTime, craneCount): (10, 1) -> (20, 3)"));
  EXPECT_TRUE(pool.Jobs().empty());
}

TEST_F(LimitedWorkManagerTest, JobsKeepTheirClockThroughTheSave) {
  StorageDictionary node;
  {
    LimitedWorkManager pool(node, timing, 1);
    // Growing the pool from 1 to 3 makes the saved count differ from the default of 1 that the
    // restored pool is also given, so the two cannot be confused.
    pool.AddWorkers(2);
    pool.StartTracking("house", timing.VIPGameTime() + 30, 1);
    pool.StartTracking("block", timing.GameTime() + 60, 1, JobClock::Expansion);
    pool.Serialize();
  }
  StorageDictionary jobs = node.GetStorageDict(LimitedWorkManager::JobsKey);
  EXPECT_FALSE(jobs.GetStorageDict("house").Contains(LimitedWorkManager::JobInfo::FinishTimeClockKey))
      << "a VIPGame job is saved as before";
  EXPECT_EQ(jobs.GetStorageDict("block").Get<int32_t>(LimitedWorkManager::JobInfo::FinishTimeClockKey, -1), 1);

  timing.SetTimeScale(foundation::DeltaTimeType::VIPGame, 2.0);
  LimitedWorkManager restored(node, timing, 1);
  EXPECT_EQ(restored.TotalWorkerCount(), 3);
  EXPECT_EQ(restored.AvailableWorkerCount(), 1);
  // The house job ends 30 VIPGame seconds after its booking, which is 15 real seconds at double
  // speed. The block job needs 60 on the Expansion clock: 15 + 44.9 = 59.9 is still short, and the
  // last 0.1 completes it.
  clock.Advance(15);
  EXPECT_EQ(restored.AvailableWorkerCount(), 2) << "the VIPGame job is over";
  clock.Advance(44.9);
  EXPECT_EQ(restored.AvailableWorkerCount(), 2) << "the expansion runs on its own clock";
  clock.Advance(0.1);
  EXPECT_EQ(restored.AvailableWorkerCount(), 3);
}

TEST_F(LimitedWorkManagerTest, ASavedPoolWithoutACountHasTheDefault) {
  EXPECT_EQ(LimitedWorkManager(StorageDictionary{}, timing, 1).TotalWorkerCount(), 1);
}

// The pool's node comes from the save: what cannot be read is logged and left out, and the rest
// of the pool is kept.
TEST_F(LimitedWorkManagerTest, UnreadableSavedValuesReadAsTheirDefaults) {
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> damage;
    int32_t total;
    std::vector<std::string> jobs;
    const char* logged;
  };
  auto job = [](const std::string& id, double finish) {
    StorageDictionary j;
    if (!id.empty()) j.Set(LimitedWorkManager::JobInfo::UniqueIdentifierKey, id);
    j.Set(LimitedWorkManager::JobInfo::FinishTimeKey, finish);
    j.Set(LimitedWorkManager::JobInfo::WorkerCountKey, 1);
    return j;
  };
  // The undamaged node holds 3 workers and the job 'a', and the default passed to the pool is 4,
  // so a total of 4 shows that the fallback was used. A bad worker count or clock inside a job
  // leaves the job in place; a missing identifier or an entry that is no node costs the job.
  const Case cases[] = {
      {"count of another kind", [](StorageDictionary& n) { n.Set("WorkerCount", "three"); }, 4, {"a"},
       "[LimitedWorkManager]"},
      {"jobs of another kind", [](StorageDictionary& n) { n.Set("Jobs", 7); }, 3, {}, "[LimitedWorkManager]"},
      {"a job without identifier",
       [&](StorageDictionary& n) { n.GetStorageDict("Jobs").Set("b", job("", 1e9)); }, 3, {"a"},
       "The job 'b' has no identifier; it is dropped."},
      {"a job that is no node", [](StorageDictionary& n) { n.GetStorageDict("Jobs").Set("b", 5); }, 3, {"a"},
       "The job 'b' is not a job node; it is dropped."},
      {"a job's workers of another kind",
       [](StorageDictionary& n) { n.GetStorageDict("Jobs").GetStorageDict("a").Set("WorkerCount", 1.5); }, 3, {"a"},
       "[LimitedWorkManager]"},
      {"an unknown clock",
       [](StorageDictionary& n) { n.GetStorageDict("Jobs").GetStorageDict("a").Set("FinishTimeClock", 9); }, 3, {"a"},
       "The job clock 9 is unknown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.logs.Clear();
    StorageDictionary node;
    node.Set("WorkerCount", 3);
    node.GetStorageDict("Jobs").Set("a", job("a", 1e9));
    c.damage(node);
    LimitedWorkManager pool(node, timing, 4);
    EXPECT_EQ(pool.TotalWorkerCount(), c.total);
    std::vector<std::string> ids;
    for (const auto& [id, info] : pool.Jobs()) ids.push_back(id);
    EXPECT_EQ(ids, c.jobs);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, c.logged));
  }
}

}  // namespace
}  // namespace fernwake::island::testing
