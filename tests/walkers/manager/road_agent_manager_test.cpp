/*
 * Places walkers on a small road and checks the manager's list of agents against the events it
 * raises. A spawn draws a cell and then a path on it; when that works the agent is listed and
 * announced, and its removal takes it off the list again. Scripted random numbers make the chosen
 * cell predictable.
 */
#include "walkers/manager/road_agent_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "walkers/walker_park.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridIndex;

class RoadAgentManagerTest : public testing::WalkerParkTest {
 protected:
  void SetUp() override {
    // The base has to run first, as the next lines subscribe to the manager it provides.
    WalkerParkTest::SetUp();
    agentManager->RoadAgentSpawnedEvent.Subscribe([this](RoadAgent& agent) { spawned.push_back(&agent); });
    agentManager->RoadAgentRemovedEvent.Subscribe([this](RoadAgent& agent) { removed.push_back(&agent); });
  }
  // Plain pointers that own nothing. They are compared by address, so the checks are about the
  // same agent and not an equal one.
  std::vector<RoadAgent*> spawned, removed;
};

TEST_F(RoadAgentManagerTest, ListsPlacedAgentsInSpawnOrderAndAnnouncesARemovalOnce) {
  LayLine(4);
  Walker& first = MakeWalker();
  Walker& second = MakeWalker();
  ASSERT_TRUE(agentManager->TrySpawnRoadAgent(first, {}));
  ASSERT_TRUE(agentManager->TrySpawnRoadAgent(second, {}));
  EXPECT_EQ(agentManager->RoadAgents(), (std::vector<RoadAgent*>{&first, &second}));
  EXPECT_EQ(spawned, (std::vector<RoadAgent*>{&first, &second}));
  EXPECT_NE(first.CurrentPosition(), nullptr);
  // Compares addresses: the manager hands out the roads' own list, not a copy of it.
  EXPECT_EQ(&agentManager->GetSpawnableIndices(foundation::WalkerType::Pedestrian),
            &roads->GetSpawnableIndices(foundation::WalkerType::Pedestrian));

  first.RemoveAgent();
  first.RemoveAgent();
  EXPECT_EQ(removed, (std::vector<RoadAgent*>{&first}));
  EXPECT_EQ(agentManager->RoadAgents(), (std::vector<RoadAgent*>{&second}));
  EXPECT_EQ(first.RemovedEvent.Count(), 0u) << "the manager let go of the removed agent";

  // Placed again, it is listed and announced anew; spawning a listed agent lists it once.
  ASSERT_TRUE(agentManager->TrySpawnRoadAgent(first, {}));
  ASSERT_TRUE(agentManager->TrySpawnRoadAgent(first, {}));
  EXPECT_EQ(agentManager->RoadAgents(), (std::vector<RoadAgent*>{&second, &first}));
  // Two first spawns and one return make three. The repeated spawn of the listed agent raises no
  // event.
  EXPECT_EQ(spawned.size(), 3u);
}

// A preferred cell gets one attempt. If it fails, one attempt over all spawnable cells follows,
// and a kind without the preference goes straight to that.
TEST_F(RoadAgentManagerTest, PreferredCellsFirstThenAnyCell) {
  LayLine(4);
  UseKinds(testing::WalkerKind("visitor", 0, 0, 0) +
           testing::WalkerKind("guest", 0, 0, 0, "guest.usePreferredSpawnPosition = true\n"));
  struct Case {
    const char* name;
    const char* kind;
    std::vector<GridIndex> preferred;
    // The draws: the cell, then the path on it, per attempt.
    std::vector<int> draws;
    // The preferred cell it stands on, or (when none) the position in the spawnable cells.
    std::optional<GridIndex> preferredCell;
    // Has to be a valid position even when a preferred cell is expected, because value_or
    // evaluates the list access either way.
    size_t anyCell;
  };
  const Case cases[] = {
      {"a preferred cell", "guest", {{1, 3}, {7, 7}}, {0, 0}, GridIndex{1, 3}, 0},
      // (7, 7) has no road: that attempt fails and one draw over every cell follows.
      {"a preferred cell without paths", "guest", {{7, 7}}, {0, 4, 0}, std::nullopt, 4},
      {"no preferred cells", "guest", {}, {2, 0}, std::nullopt, 2},
      {"a kind that does not prefer", "visitor", {{1, 3}}, {0, 0}, std::nullopt, 0},
  };
  // The roads do not change during the loop, so this list serves every case. A line of 4 gives
  // five cells, which makes position 4 the last.
  const std::vector<GridIndex>& spawnable = roads->GetSpawnableIndices(foundation::WalkerType::Pedestrian);
  ASSERT_EQ(spawnable.size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walker& walker = MakeWalker(c.kind);
    // For {0, 4, 0} the first 0 picks (7, 7), which has no path to draw. Then 4 picks the last
    // spawnable cell and 0 its first path.
    random.ints.assign(c.draws.begin(), c.draws.end());
    ASSERT_TRUE(agentManager->TrySpawnRoadAgent(walker, c.preferred));
    ASSERT_NE(walker.CurrentPosition(), nullptr);
    EXPECT_EQ(walker.CurrentPosition()->Path()->TileIndex(), c.preferredCell.value_or(spawnable[c.anyCell]));
    // A number left over would mean that an attempt was skipped, or that a failed one ended
    // earlier than expected.
    EXPECT_TRUE(random.ints.empty()) << "one draw per attempt";
  }
}

TEST_F(RoadAgentManagerTest, AnAgentWithoutAPathIsNotListed) {
  // No roads at all.
  Walker& walker = MakeWalker();
  // Both attempts fail here: the preferred cell has no road and there are no spawnable cells to
  // fall back on.
  EXPECT_FALSE(agentManager->TrySpawnRoadAgent(walker, {{1, 1}}));
  EXPECT_TRUE(agentManager->RoadAgents().empty());
  EXPECT_TRUE(spawned.empty());
  // The agent was never listed, so removing it must not be announced.
  walker.RemoveAgent();
  EXPECT_TRUE(removed.empty());
}

}  // namespace
}  // namespace fernwake::walkers
