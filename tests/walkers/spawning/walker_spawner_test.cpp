/*
 * Exercises the walker spawners over a small park: how many walkers each population may hold,
 * which ones a pass removes or replaces, and which events start a pass. The tests share a pattern:
 * lay road cells, set the tutorial state, run a pass or raise an event, then compare the
 * populations with the numbers the road cells allow. Expected counts fit one visitor per 5 cells,
 * one feeder per 10 and one keeper per 20, rounded down. ExpectConsistent closes most of them by
 * comparing the spawners' lists with the agent manager's. The last test needs no park and checks
 * the limit arithmetic on its own.
 */
#include "walkers/spawning/walker_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "walkers/spawning/spawning_park.h"
#include "walkers/spawning/walker_spawner_manager.h"

namespace fernwake::walkers {
namespace {

using foundation::AgentTaskGroupType;
using foundation::WalkerType;

class WalkerSpawnerTest : public testing::SpawningParkTest {
 protected:

  bool Listed(const RoadAgent* agent) const {
    const auto& all = agentManager->RoadAgents();
    return std::find(all.begin(), all.end(), agent) != all.end();
  }
  // Every active walker is in exactly one spawner and in the agent manager, and no more agents are
  // listed.
  void ExpectConsistent() const {
    size_t total = 0;
    for (const auto& spawner : spawners->Spawners()) {
      total += spawner->ActiveWalkers().size();
      for (Walker* walker : spawner->ActiveWalkers()) EXPECT_TRUE(Listed(walker));
      // Zero means no pass was started inside another, even when walkers left while one was
      // running.
      EXPECT_EQ(spawner->NestedPassCount(), 0);
    }
    // The loop catches a walker the agent manager lost; the equal totals catch an agent that is
    // still listed there after its spawner let it go.
    EXPECT_EQ(total, agentManager->RoadAgents().size());
  }
};

// An unfinished tutorial lowers only the visitors' soft limit. With 20 cells their hard limit
// stays 4 while the soft one drops to 0, so no visitor spawns, yet feeders and keepers come as
// usual.
TEST_F(WalkerSpawnerTest, LimitsFollowTheSpawnableCellsAndTheVisitorsTutorial) {
  enum class Tutorial { Finished, NotFinished, NoManager };
  struct Case {
    int lastRoad;  // -1: no roads
    Tutorial tutorial;
    int32_t visitorsHard, visitorsSoft, feeders, keepers;
  };
  // The step from 9 to 10 cells shows the rounding: 9 cells allow 1 visitor and no feeder, 10
  // allow 2 visitors and 1 feeder.
  const Case cases[] = {
      {-1, Tutorial::Finished, 0, 0, 0, 0},   {8, Tutorial::Finished, 1, 1, 0, 0},
      {9, Tutorial::Finished, 2, 2, 1, 0},    {9, Tutorial::NotFinished, 2, 0, 1, 0},
      {9, Tutorial::NoManager, 2, 0, 1, 0},   {19, Tutorial::Finished, 4, 4, 2, 1},
      {19, Tutorial::NotFinished, 4, 0, 2, 1},
  };
  for (const Case& c : cases) {
    // The leading :: is needed because plain testing would find the walkers' own nested testing
    // namespace here instead of GoogleTest's.
    SCOPED_TRACE(::testing::Message() << "roads to " << c.lastRoad << ", tutorial " << static_cast<int>(c.tutorial));
    Restart();
    // Restart leaves the intermediary without a manager, so skipping this call is what makes the
    // NoManager case.
    if (c.tutorial != Tutorial::NoManager) SetTutorialManager(c.tutorial == Tutorial::Finished);
    // lastRoad is an index and LayCells takes a count, hence the + 1; -1 becomes 0 cells.
    LayCells(c.lastRoad + 1);
    ASSERT_EQ(Spawnable(), static_cast<size_t>(c.lastRoad + 1));
    spawners->SpawnRoadAgents(false);
    EXPECT_EQ(Visitors().WalkerLimits().HardLimit(), c.visitorsHard);
    EXPECT_EQ(Visitors().WalkerLimits().SoftLimit(), c.visitorsSoft);
    EXPECT_EQ(Feeders().WalkerLimits().SoftLimit(), c.feeders);
    EXPECT_EQ(Keepers().WalkerLimits().HardLimit(), c.keepers);
    EXPECT_EQ(Visitors().ActiveWalkers().size(), static_cast<size_t>(c.visitorsSoft));
    EXPECT_EQ(Feeders().ActiveWalkers().size(), static_cast<size_t>(c.feeders));
    EXPECT_EQ(Keepers().ActiveWalkers().size(), static_cast<size_t>(c.keepers));
    for (Walker* w : Feeders().ActiveWalkers()) EXPECT_EQ(w->WalkerProperties().TaskGroup(), AgentTaskGroupType::Feeder);
    ExpectConsistent();
  }
}

TEST_F(WalkerSpawnerTest, FinishingTheTutorialAndApplyingRoadsRunPasses) {
  LayCells(20);
  spawners->SpawnRoadAgents(false);
  EXPECT_TRUE(Visitors().ActiveWalkers().empty());
  SetTutorialManager(false);
  EXPECT_TRUE(Visitors().ActiveWalkers().empty());
  // No pass is asked for here: finishing the tutorial must itself fill the visitors to their soft
  // limit of 4.
  fakeTutorials.Finish(foundation::TutorialType::BuildFirstFacility);
  EXPECT_EQ(Visitors().ActiveWalkers().size(), 4u);
  // Fewer roads: the next applied edit trims every population to its new hard limit.
  UnlayCells(5, 20);
  park->RoadsAppliedEvent.Raise(0, 15);
  // The 5 cells left allow 5 / 5 = 1 visitor and, rounded down, no feeder and no keeper.
  EXPECT_EQ(Visitors().ActiveWalkers().size(), 1u);
  EXPECT_EQ(Feeders().ActiveWalkers().size(), 0u);
  EXPECT_EQ(Keepers().ActiveWalkers().size(), 0u);
  ExpectConsistent();
}

TEST_F(WalkerSpawnerTest, RefreshReplacesTheLastSpawnedWalkersWithoutABalloon) {
  struct Case {
    int lastRoad;
    int balloonsOnLast;  // how many of the last spawned carry a balloon
    int replaced;        // how many of the first population are new after the refresh
  };
  // 10 cells: soft 2, k = max(1, 0.66) = 1; 40 cells (two lines): soft 8, k = 2.
  const Case cases[] = {{9, 0, 1}, {9, 1, 1}, {9, 2, 0}, {39, 0, 2}, {39, 1, 2}, {39, 7, 1}, {39, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "roads to " << c.lastRoad << ", balloons " << c.balloonsOnLast);
    Restart();
    SetTutorialManager(true);
    LayCells(c.lastRoad + 1);
    spawners->SpawnRoadAgents(false);
    // This has to be a copy, since the refresh changes the spawner's own list. Walkers it removes
    // are afterwards only compared by address.
    const std::vector<Walker*> before = Visitors().ActiveWalkers();
    // Counts back from the end of the list, where a refresh looks first. With 8 visitors and 7
    // balloons only before[0] has none, so 1 is replaced although k is 2.
    for (int i = 0; i < c.balloonsOnLast; ++i) before[before.size() - 1 - static_cast<size_t>(i)]->SetWalkerBalloon(Balloon());
    spawners->SpawnRoadAgents(true);
    const std::vector<Walker*>& after = Visitors().ActiveWalkers();
    EXPECT_EQ(after.size(), before.size());
    int kept = 0;
    for (Walker* w : before) kept += std::count(after.begin(), after.end(), w) > 0 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(before.size()) - kept, c.replaced);
    // Each balloon carrier must still be there exactly once, which the number replaced alone would
    // not show.
    for (int i = 0; i < c.balloonsOnLast; ++i)
      EXPECT_EQ(std::count(after.begin(), after.end(), before[before.size() - 1 - static_cast<size_t>(i)]), 1);
    ExpectConsistent();
  }
}

TEST_F(WalkerSpawnerTest, TheHardLimitTrimTakesWalkersWithABalloonToo) {
  SetTutorialManager(true);
  LayCells(10);
  spawners->SpawnRoadAgents(false);
  ASSERT_EQ(Visitors().ActiveWalkers().size(), 2u);
  for (Walker* w : Visitors().ActiveWalkers()) w->SetWalkerBalloon(Balloon());
  UnlayCells(5, 10);
  park->RoadsAppliedEvent.Raise(0, 5);
  // With 5 cells the hard limit is 1, so one of the two visitors must go even though both carry a
  // balloon; a refresh would have spared them.
  EXPECT_EQ(Visitors().ActiveWalkers().size(), 1u);
  // A soft limit of 0 with a refresh: only the trim runs.
  UnlayCells(0, 5);
  spawners->SpawnRoadAgents(true);
  EXPECT_TRUE(Visitors().ActiveWalkers().empty());
  ExpectConsistent();
}

TEST_F(WalkerSpawnerTest, AWalkerThatLeavesIsReplacedAndOneThatStopsOnItsSpawnEndsThePass) {
  SetTutorialManager(true);
  LayCells(10);
  spawners->SpawnRoadAgents(false);
  Walker* leaving = Visitors().ActiveWalkers().front();
  leaving->RemoveAgent();
  // The count is back at 2 without an explicit pass, because the removal itself triggers the
  // refill.
  EXPECT_EQ(Visitors().ActiveWalkers().size(), 2u);
  EXPECT_EQ(std::count(Visitors().ActiveWalkers().begin(), Visitors().ActiveWalkers().end(), leaving), 0);
  ExpectConsistent();

  // Every new walker removes itself as soon as it is placed (as one on a stale path would on its
  // first update): the pass ends, the refill it asks for runs once after it, and nothing nests.
  for (Walker* w : std::vector<Walker*>(Visitors().ActiveWalkers())) w->SetWalkerBalloon(nullptr);
  int spawned = 0;
  // Removes each agent from within its own spawn event, so the removal reaches the spawner while
  // its pass is still running.
  const uint64_t token = agentManager->RoadAgentSpawnedEvent.Subscribe([&spawned](RoadAgent& agent) {
    ++spawned;
    agent.RemoveAgent();
  });
  Visitors().SpawnRoadAgents(true);
  // The handler refers to the local counter and would remove later spawns too, so it must not stay
  // subscribed past this test.
  agentManager->RoadAgentSpawnedEvent.Unsubscribe(token);
  // The refresh drops one of the two visitors and the replacement leaves at once, which is 1; the
  // single refill afterwards spawns another that also leaves, which is 2. One visitor from before
  // remains.
  EXPECT_EQ(spawned, 2);
  EXPECT_EQ(Visitors().ActiveWalkers().size(), 1u);
  ExpectConsistent();
}

TEST_F(WalkerSpawnerTest, OfferedRecordsSpawnPastTheSoftLimitAndUnavailableOnesLeave) {
  SetTutorialManager(true);
  LayCells(10);
  spawners->SpawnRoadAgents(false);
  // A spawner turns down a kind of another population; the visitor kind below is accepted although
  // the soft limit of 2 is already reached.
  EXPECT_FALSE(Visitors().TrySpawnWalker(Kind("feeder")));
  EXPECT_TRUE(Visitors().TrySpawnWalker(Kind("visitor")));
  EXPECT_EQ(Visitors().ActiveWalkers().size(), 3u);
  walkerManager->WalkerAvailableEvent.Raise(WalkerType::Pedestrian, Kind("feeder"));
  EXPECT_EQ(Feeders().ActiveWalkers().size(), 2u);
  // The feeders leave, and the pass after finds only the feeder kind to refill with.
  EXPECT_FALSE(Keepers().DeSpawnWalker(Kind("feeder")));
  walkerManager->WalkerUnavailableEvent.Raise(WalkerType::Pedestrian, Kind("feeder"));
  // Both feeders leave, then the pass refills to the soft limit of 1, so the count is neither 0
  // nor 2.
  EXPECT_EQ(Feeders().ActiveWalkers().size(), 1u);
  ExpectConsistent();
}

TEST_F(WalkerSpawnerTest, FindsWalkersAcrossThePopulationsInOrder) {
  SetTutorialManager(true);
  LayCells(20);
  spawners->SpawnRoadAgents(false);
  const std::vector<Walker*> all = spawners->FindWalkers(WalkerQuery());
  // 20 cells give 4 visitors, 2 feeders and 1 keeper, and a query without filters matches them
  // all.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all.front(), Visitors().ActiveWalkers().front());
  EXPECT_EQ(all.back(), Keepers().ActiveWalkers().back());
  EXPECT_EQ(spawners->AllActiveRoadAgents().size(), 7u);
  EXPECT_EQ(spawners->FindWalkers(WalkerQuery().SetTaskGroupFilter(AgentTaskGroupType::Feeder)).size(), 2u);
  const auto isFeeder = [](const Walker& w) { return w.WalkerProperties().TaskGroup() == AgentTaskGroupType::Feeder; };
  EXPECT_EQ(spawners->FindWalker(isFeeder), Feeders().ActiveWalkers().front());
  EXPECT_EQ(spawners->FindWalker([](const Walker&) { return false; }), nullptr);
  EXPECT_TRUE(spawners->FindWalkers([](const Walker&) { return false; }).empty());
}

TEST(WalkerLimitTest, ModifiersAddThenMultiplyAndCountOnce) {
  struct Add final : IAdditiveWalkerLimit {
    int32_t hard, soft;
    Add(int32_t h, int32_t s) : hard(h), soft(s) {}
    void GetLimits(int32_t& h, int32_t& s) const override { h = hard, s = soft; }
  };
  struct Halve final : IMultiplicativeWalkerLimit {
    // Subtracting 100 pushes the soft limit far below zero, so that the clamp in WalkerLimit is
    // put to the test.
    void ModifyLimits(int32_t& h, int32_t& s) const override { h /= 2, s -= 100; }
  };
  Add a(4, 6), b(2, 2);
  Halve halve;
  WalkerLimit limit;
  int changes = 0;
  limit.LimitModifierChangedEvent.Subscribe([&changes] { ++changes; });
  limit.AddModifier(a);
  limit.AddModifier(a);
  limit.AddModifier(b);
  limit.UpdateLimits();
  // a was added twice but counts once: hard 4 + 2 = 6, soft 6 + 2 = 8.
  EXPECT_EQ(limit.HardLimit(), 6);
  EXPECT_EQ(limit.SoftLimit(), 8);
  limit.AddModifier(halve);
  limit.RemoveModifier(b);
  limit.RemoveModifier(b);
  limit.UpdateLimits();
  // Only a and halve are left: hard 4 / 2 = 2, and soft 6 - 100 = -94, which is raised to 0.
  EXPECT_EQ(limit.HardLimit(), 2);
  EXPECT_EQ(limit.SoftLimit(), 0);  // never below 0
  a.LimitModifierChangedEvent.Raise();
  b.LimitModifierChangedEvent.Raise();
  // Only a's event is passed on. b was removed and is no longer heard, a's double add does not
  // double the event, and adding, removing or updating raised none.
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace fernwake::walkers
