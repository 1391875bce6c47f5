/*
 * Checks the order in which queued tiles reach an island: HandleQueue first puts them on the grid,
 * roads before buildings and buildings before scenery, and only afterwards lets them evaluate. A
 * probe module attached to each tile writes to one shared log, so the test compares a single list
 * of lines. A tile whose cell is already taken joins, leaves again and is not evaluated.
 */
#include "island/grid_tile_initialization_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/model/island_fixture.h"

namespace fernwake::island::testing {
namespace {

using foundation::BuildingObtainSource;
using foundation::GridIndex;

// Notes when its tile joins and evaluates.
struct QueueProbe final : IBuildingIslandModule {
  QueueProbe(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void AddToIsland(BaseIsland&) override { log.push_back("add " + name); }
  void RemoveFromIsland(BaseIsland&) override { log.push_back("remove " + name); }
  void EvaluateIsland() override { log.push_back("evaluate " + name); }
  std::string name;
  std::vector<std::string>& log;
};

class GridTileQueueTest : public IslandTest {
 protected:
  std::unique_ptr<GridTile> Made(const std::string& key, GridIndex at, const std::string& name) {
    std::unique_ptr<GridTile> tile =
        factory.DeserializeGridTile(persistence::StorageDictionary(), Tile(key), at, BuildingObtainSource::Unknown);
    // The tile gets a reference to the probe, not ownership, so the fixture keeps the probes in a
    // list until the tiles are gone.
    probes.push_back(std::make_unique<QueueProbe>(name, log));
    tile->AddModule(*probes.back());
    return tile;
  }
  // Members of this class are destroyed before the base's island, so the island goes first, while
  // its tiles' probes and the log still exist.
  void TearDown() override { island.reset(); }

  std::vector<std::string> log;
  std::vector<std::unique_ptr<QueueProbe>> probes;
};

TEST_F(GridTileQueueTest, RoadsJoinFirstAndEveryTileIsOnTheGridBeforeAnyEvaluates) {
  Build(TwoBlockSetup());
  GridTileInitializationQueue queue(*island);
  // Apart, so the island's own look at neighbours stays out of the way.
  queue.Enqueue(Made("tree", {7, 7}, "tree"));
  queue.Enqueue(Made("bench", {1, 1}, "bench"));
  queue.Enqueue(Made("Path", {4, 1}, "path"));
  queue.Enqueue(Made("bench", {1, 4}, "bench2"));
  // Same cell as bench2, which was queued earlier and therefore keeps it.
  queue.Enqueue(Made("bench", {1, 4}, "refused"));
  queue.Enqueue(Made("Path", {4, 4}, "path2"));
  EXPECT_FALSE(queue.Empty());

  queue.HandleQueue();
  EXPECT_EQ(log, (std::vector<std::string>{"add path", "add path2", "add bench", "add bench2", "add refused",
                                           "remove refused", "add tree", "evaluate bench", "evaluate bench2",
                                           "evaluate path", "evaluate path2", "evaluate tree"}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "the tile is released"));
  // Two benches stand; the refused one and the tree are not counted.
  EXPECT_EQ(island->GetTotalBuildingCount(), 2);
  EXPECT_EQ(island->RoadCount(), 2);
  for (auto* building : island->FindBuildings({}))
    EXPECT_EQ(static_cast<KitBuilding*>(building)->boostUpdates, 1) << "after the evaluations";

  // Emptied: handling again does nothing.
  EXPECT_TRUE(queue.Empty());
  log.clear();
  queue.HandleQueue();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace fernwake::island::testing
