/*
 * Builds small grids of roads and buildings and checks the walking distances that the manager
 * derives from them, per building kind and walker type. Adding, moving or removing something marks
 * fields as waiting; the values change when the update is forced or a frame runs, and until then
 * the old ones answer. Values start at 1 on road cells beside a building, grow by one per step and
 * stop at 100. The later tests cover which jobs run, what happens on the thread pool and what a
 * query may touch while a job is scheduled.
 */
#include "walkers/fields/distance_field_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "host/jobs/jobs.h"
#include "host/testing/headless_host.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridSize;
using foundation::RoadType;
using foundation::WalkerType;

// An otherwise empty type of its own, so that GetReachableGridItems<Kind> has a type to select by
// and other property types can be shown not to match.
struct Kind final : app::GridTileProperties {
  explicit Kind(const app::IPropertyDictionary& node) : GridTileProperties(node) {}
};

// Two building kinds, "lounge" and "habitat".
class Kinds {
 public:
  // Parses the two kinds from text, so they pass through the same property parser as real files.
  // Both have type "kind", which is what the lookup below collects.
  Kinds() {
    root = app::PropertiesFileParser::ParsePropertyFileFormat(
        "lounge.type = kind\nlounge.blocksX = 1\nlounge.blocksY = 1\nlounge.surface = Grass\n"
        "habitat.type = kind\nhabitat.blocksX = 3\nhabitat.blocksY = 3\nhabitat.surface = Grass\n");
    auto made = root->GetPropertyDictionariesWithType("kind", [](const app::IPropertyDictionary& n) {
      return std::make_shared<Kind>(n);
    });
    for (auto& k : made) all.push_back(k);
  }
  // Relies on the lookup returning the kinds in the order of the text, lounge first. at() throws
  // if a kind was not found.
  const Kind& lounge() const { return *all.at(0); }
  const Kind& habitat() const { return *all.at(1); }

 private:
  // Declared before the list of kinds, so it is destroyed after them: the kinds are built from
  // nodes of this tree.
  std::unique_ptr<app::PropertyDictionary> root;
  std::vector<std::shared_ptr<Kind>> all;
};

// The cells of a field with the value, in a set.
std::set<std::pair<int, int>> CellsOfValue(const DistanceFieldManager& fields, const app::GridTileProperties& kind,
                                           WalkerType walker, int32_t value, int size) {
  std::set<std::pair<int, int>> cells;
  for (int u = 0; u < size; ++u)
    for (int v = 0; v < size; ++v) {
      int32_t d = 0;
      // A cell without a value makes the query return false and is left out, so it can never be
      // taken for a match.
      if (fields.TryGetDistanceValue(kind, walker, {u, v}, d) && d == value) cells.insert({u, v});
    }
  return cells;
}

class DistanceFieldManagerTest : public ::testing::Test {
 protected:
  // The host provides the frames that fx.Step runs. As a fixture member it outlives the managers,
  // which are locals of the tests.
  host::HeadlessHost fx;
  Kinds kinds;
};

// Value 1 goes to the road cells beside the middle of a side, not to all cells around the
// building. An even side has two middles. The last two cases check that cells beyond the grid are
// dropped.
TEST_F(DistanceFieldManagerTest, SeedsByFootprintGiveValueOneToTheRoadCellsNextToThem) {
  struct Case {
    const char* name;
    GridArea area;
    std::set<std::pair<int, int>> ones;
  };
  // The area's index is its highest corner: GridArea(10, 10, 3, 3) covers 8 to 10 both ways, so
  // the middles are at 9 and the ones lie at 7 and 11. With 4 x 2, footprint cell (7, 10) touches
  // both (6, 10) and (7, 11), and both get a 1.
  const Case cases[] = {
      {"1 x 1", GridArea(5, 5, 1, 1), {{5, 4}, {4, 5}, {6, 5}, {5, 6}}},
      {"3 x 3", GridArea(10, 10, 3, 3), {{9, 7}, {9, 11}, {7, 9}, {11, 9}}},
      {"4 x 2", GridArea(10, 10, 4, 2), {{9, 8}, {8, 8}, {9, 11}, {8, 11}, {6, 10}, {7, 11}, {11, 10}, {10, 11}}},
      {"1 x 1 in the corner", GridArea(0, 0, 1, 1), {{1, 0}, {0, 1}}},
      {"2 x 2 at the far edge", GridArea(19, 19, 2, 2), {{17, 19}, {19, 17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DistanceFieldManager fields(GridSize(20, 20));
    // Roads everywhere but under the building.
    for (int u = 0; u < 20; ++u)
      for (int v = 0; v < 20; ++v)
        if (!c.area.IsWithinBounds(GridIndex(u, v))) fields.AddRoad(RoadType::Path, {u, v});
    // The address of the case identifies the building; nothing of the case is read through it.
    fields.AddTrackedBuilding(&c, kinds.lounge(), c.area);
    fields.ForceImmediateUpdate();
    EXPECT_EQ(CellsOfValue(fields, kinds.lounge(), WalkerType::Pedestrian, 1, 20), c.ones);
    // No car roads: no car values.
    EXPECT_TRUE(CellsOfValue(fields, kinds.lounge(), WalkerType::Car, 1, 20).empty());
  }
}

// The building at (0, 1) gives road cell (u, 1) the value u. The line runs on to 110 so that the
// cut can be seen: (100, 1) still has 100, (101, 1) has none. The side road at (50, 0) is one step
// from (50, 1) and gets 51.
TEST_F(DistanceFieldManagerTest, ValuesCountStepsAlongRoadsUpToOneHundred) {
  DistanceFieldManager fields(GridSize(120, 3));
  const int building = 0;
  fields.AddTrackedBuilding(&building, kinds.lounge(), GridArea(0, 1, 1, 1));
  for (int u = 1; u <= 110; ++u) fields.AddRoad(RoadType::Asphalt, {u, 1});
  // A road that joins nothing gets no value; a corner road gets 2 through the road next to it.
  fields.AddRoad(RoadType::Asphalt, {50, 0});
  fields.AddRoad(RoadType::Asphalt, {115, 0});
  fields.ForceImmediateUpdate();
  int32_t d = 0;
  for (const auto& [cell, expected] : std::vector<std::pair<GridIndex, int32_t>>{
           {{1, 1}, 1}, {{2, 1}, 2}, {{50, 0}, 51}, {{100, 1}, 100}, {{101, 1}, -1}, {{115, 0}, -1}}) {
    // A failed query also writes -1 to d, so a result left over from the previous cell cannot pass
    // the second check.
    EXPECT_EQ(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Car, cell, d), expected >= 0) << cell.ToString();
    EXPECT_EQ(d, expected) << cell.ToString();
  }
  // This kind has no building and so no field. The answer is the same as for a cell out of reach:
  // false and -1.
  EXPECT_FALSE(fields.TryGetDistanceValue(kinds.habitat(), WalkerType::Car, {1, 1}, d));
  EXPECT_EQ(d, -1);
  EXPECT_EQ(fields.GetClosestDistance({2, 1}, WalkerType::Car), 2);
  // With no boat roads there is no distance at all, and the largest int stands for that, so a
  // caller taking a minimum needs no special case.
  EXPECT_EQ(fields.GetClosestDistance({2, 1}, WalkerType::Boat), std::numeric_limits<int32_t>::max());
}

// The walker types are separate sets of cells. A bridge such as PathOverCanal puts one cell into
// two of them, and removing it has to clear both.
TEST_F(DistanceFieldManagerTest, RoadSetsByRoadTypeAddedAndRemoved) {
  struct Case {
    RoadType road;
    std::vector<WalkerType> walkers;
  };
  // A removed road leaves every set it joined: asphalt and canal cells too.
  const Case cases[] = {
      {RoadType::Path, {WalkerType::Pedestrian}},
      {RoadType::StoneOverPath, {WalkerType::Pedestrian}},
      {RoadType::Asphalt, {WalkerType::Car}},
      {RoadType::Canal, {WalkerType::Boat}},
      {RoadType::PathOverCanal, {WalkerType::Pedestrian, WalkerType::Boat}},
      {RoadType::AsphaltOverCanal, {WalkerType::Car, WalkerType::Boat}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.road));
    DistanceFieldManager fields(GridSize(8, 8));
    fields.AddRoad(c.road, {3, 3});
    // Looping over all walker types also checks the sets that the road must not join.
    for (WalkerType w : DistanceFieldManager::WalkerTypes())
      EXPECT_EQ(fields.RoadCellCount(w), std::count(c.walkers.begin(), c.walkers.end(), w) ? 1u : 0u);
    fields.RemoveRoad(c.road, {3, 3});
    for (WalkerType w : DistanceFieldManager::WalkerTypes()) EXPECT_EQ(fields.RoadCellCount(w), 0u);
  }
}

// Canal cells 1 to 5 hold 1 to 5. Taking out cell 3 leaves cell 2 reachable but cuts off 4 and 5,
// which are still canals; their old values must go, since no path leads there any more.
TEST_F(DistanceFieldManagerTest, ARemovedCanalLeavesTheBoatField) {
  DistanceFieldManager fields(GridSize(8, 8));
  const int building = 0;
  fields.AddTrackedBuilding(&building, kinds.lounge(), GridArea(0, 0, 1, 1));
  for (int u = 1; u < 6; ++u) fields.AddRoad(RoadType::Canal, {u, 0});
  fields.ForceImmediateUpdate();
  int32_t d = 0;
  ASSERT_TRUE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Boat, {5, 0}, d));
  EXPECT_EQ(d, 5);
  fields.RemoveRoad(RoadType::Canal, {3, 0});
  fields.ForceImmediateUpdate();
  EXPECT_TRUE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Boat, {2, 0}, d));
  EXPECT_FALSE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Boat, {3, 0}, d));
  EXPECT_FALSE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Boat, {5, 0}, d));
}

TEST_F(DistanceFieldManagerTest, DirectionByNeighbourValues) {
  struct Case {
    const char* name;
    int32_t ne, nw, se, sw;  // -1: no value
    Direction expected;
  };
  // The cell holds 5. The smallest neighbour of at most 5 wins; ties go NE, NW, SE, SW.
  const Case cases[] = {
      {"NE 4, SE 5", 4, -1, 5, -1, Direction::NE},
      {"NE 5, SE 4", 5, -1, 4, -1, Direction::SE},
      {"all 5", 5, 5, 5, 5, Direction::NE},
      {"NW 4, SW 4", -1, 4, -1, 4, Direction::NW},
      {"SW 3, NE 4", 4, -1, -1, 3, Direction::SW},
      {"all 6", 6, 6, 6, 6, Direction::None},
      {"no neighbour", -1, -1, -1, -1, Direction::None},
  };
  for (const Case& c : cases) {
    DistanceFieldManager fields(GridSize(8, 8));
    const int building = 0;
    // The building exists so that the kind has a field to write to. It stands in the far corner
    // and there are no roads, so nothing but the values below surrounds cell (3, 3).
    fields.AddTrackedBuilding(&building, kinds.lounge(), GridArea(7, 7, 1, 1));
    fields.ForceImmediateUpdate();
    // Taken by reference and after the update, so the values go into the field itself and no
    // waiting computation replaces them.
    DistanceMap& map = fields.FindField(kinds.lounge())->Values(WalkerType::Pedestrian).Map();
    const GridIndex cell(3, 3);
    map.Set(cell, 5);
    auto put = [&](Direction side, int32_t value) {
      // A side marked -1 is not written at all and keeps the state of a cell that was never
      // reached.
      if (value >= 0) map.Set(cell.GetNeighbour(side), value);
    };
    put(Direction::NE, c.ne), put(Direction::NW, c.nw), put(Direction::SE, c.se), put(Direction::SW, c.sw);
    // Starts with a direction that no case expects, so a query that forgets to write its result is
    // noticed. With NE 5 and SE 4 the smaller value wins although NE comes first among ties.
    Direction direction = Direction::SE_NE;
    EXPECT_EQ(fields.TryGetFieldDirection(WalkerType::Pedestrian, kinds.lounge(), cell, direction),
              c.expected != Direction::None)
        << c.name;
    EXPECT_EQ(direction, c.expected) << c.name;
  }
  // Without any field the query has to fail and still overwrite the direction with None.
  DistanceFieldManager none(GridSize(4, 4));
  Direction direction = Direction::NE;
  EXPECT_FALSE(none.TryGetFieldDirection(WalkerType::Pedestrian, kinds.lounge(), {1, 1}, direction));
  EXPECT_EQ(direction, Direction::None);
}

// The habitat covers 1 to 3 both ways, so the road below it has 1 at (2, 4), 2 at (3, 4) and 5 at
// (6, 4).
TEST_F(DistanceFieldManagerTest, AFieldKeepsItsOldValuesUntilTheNextFrameAndAnEmptyFieldStays) {
  DistanceFieldManager fields(GridSize(10, 10));
  const int building = 0;
  fields.AddTrackedBuilding(&building, kinds.habitat(), GridArea(3, 3, 3, 3));
  for (int u = 0; u < 10; ++u) fields.AddRoad(RoadType::Path, {u, 4});
  EXPECT_TRUE(fields.IsDirty());
  fx.Step();
  EXPECT_FALSE(fields.IsDirty());
  // The two numbers are the least and greatest distance accepted. Cell (3, 4) is at 2, so 1 to 5
  // finds the habitat and 3 to 5 does not. The optional key and the template type narrow the
  // result further.
  EXPECT_EQ(fields.GetReachableGridItems<Kind>(WalkerType::Pedestrian, {3, 4}, 1, 5).size(), 1u);
  EXPECT_TRUE(fields.GetReachableGridItems<Kind>(WalkerType::Pedestrian, {3, 4}, 3, 5).empty());
  EXPECT_TRUE(fields.GetReachableGridItems<Kind>(WalkerType::Pedestrian, {3, 4}, 1, 5, "lounge").empty());
  EXPECT_TRUE(fields.GetReachableGridItems<app::RoadProperties>(WalkerType::Pedestrian, {3, 4}, 1, 5).empty());

  // The building is found by the same address it was added with.
  fields.RemoveTrackedBuilding(&building, kinds.habitat());
  int32_t d = 0;
  // Until the frame's rendering, the old values answer.
  EXPECT_TRUE(fields.TryGetDistanceValue(kinds.habitat(), WalkerType::Pedestrian, {6, 4}, d));
  fx.Step();
  EXPECT_FALSE(fields.TryGetDistanceValue(kinds.habitat(), WalkerType::Pedestrian, {6, 4}, d));
  EXPECT_TRUE(fields.GetReachableGridItems<Kind>(WalkerType::Pedestrian, {6, 4}, 0, 100).empty());
  // The field outlives its last building: it stays in place without values rather than being
  // removed.
  EXPECT_NE(fields.FindField(kinds.habitat()), nullptr);
}

TEST_F(DistanceFieldManagerTest, ForceImmediateUpdateComputesOnlyWhatWaitsAndAMoveMovesTheSeeds) {
  DistanceFieldManager fields(GridSize(10, 10));
  // Nothing has been added yet, so no job may run.
  fields.ForceImmediateUpdate();
  EXPECT_EQ(fields.LastJobCount(), 0);
  const int building = 0;
  fields.AddTrackedBuilding(&building, kinds.lounge(), GridArea(0, 0, 1, 1));
  for (int u = 1; u < 10; ++u) fields.AddRoad(RoadType::Path, {u, 0});
  fields.ForceImmediateUpdate();
  // One job per walker type of the one field.
  EXPECT_EQ(fields.LastJobCount(), 3);
  int32_t d = 0;
  ASSERT_TRUE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {9, 0}, d));
  EXPECT_EQ(d, 9);
  // The building goes from one end of the road to the other, so cell (9, 0) drops from 9 to 1. A
  // seed left at the old place would not show here, as the smaller value wins.
  fields.MoveTrackedBuilding(&building, kinds.lounge(), GridArea(9, 1, 1, 1));
  fields.ForceImmediateUpdate();
  ASSERT_TRUE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {9, 0}, d));
  EXPECT_EQ(d, 1);
  // A road change recomputes only the walker type it touched.
  fields.AddRoad(RoadType::Asphalt, {5, 5});
  fields.ForceImmediateUpdate();
  // Asphalt concerns cars alone, so the Car job is the one that runs and the pedestrian values are
  // not computed again.
  EXPECT_EQ(fields.LastJobCount(), 1);
  EXPECT_NE(fields.Describe().find("road cells: Pedestrian 9 Car 1 Boat 0"), std::string::npos) << fields.Describe();
}

// On a 64 x 64 grid full of paths the distance is u + v, which reaches the limit well inside the
// grid: (63, 36) gets 99, while (63, 63) would need 126 and has no value.
TEST_F(DistanceFieldManagerTest, OnThePoolTheFrameCompletesTheJobsAndDisposeWaitsForARunningOne) {
  // The mode is shared by the whole process, so the end of the test sets it back. The inner block
  // destroys the manager before that happens.
  host::Jobs::SetMode(host::JobMode::ThreadPool, 2);
  {
    DistanceFieldManager fields(GridSize(64, 64));
    const int building = 0;
    fields.AddTrackedBuilding(&building, kinds.lounge(), GridArea(0, 0, 1, 1));
    for (int u = 0; u < 64; ++u)
      for (int v = 0; v < 64; ++v)
        if (u || v) fields.AddRoad(RoadType::Path, {u, v});
    fx.Step();
    int32_t d = 0;
    ASSERT_TRUE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {63, 36}, d));
    EXPECT_EQ(d, 99);
    EXPECT_FALSE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {63, 63}, d));
    // Scheduled, not completed: Dispose completes the job before it frees the containers.
    fields.AddRoad(RoadType::Asphalt, {5, 5});
    // Calling the first half of the frame by hand leaves the job scheduled; a full fx.Step would
    // also complete it.
    fields.OnFrameRenderingBegins();
    EXPECT_TRUE(fields.IsJobRunning());
    fields.Dispose();
    EXPECT_TRUE(fields.IsDisposed());
    EXPECT_FALSE(fields.IsJobRunning());
    // A disposed manager still answers a query, with no value.
    EXPECT_FALSE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {1, 0}, d));
    // Runs one more frame while the disposed manager still exists, to show that the frame does not
    // work on its freed containers.
    fx.Step();
  }
  host::Jobs::SetMode(host::JobMode::InlineOnComplete);
}

// Reading values while a job may be writing them is a programming error that the guard turns into
// a crash with a message naming the container. The previous guard setting is kept and put back at
// the end.
TEST_F(DistanceFieldManagerTest, AQueryWhileAJobIsScheduledTripsTheGuard) {
  const bool was = host::Jobs::GuardEnabled();
  host::Jobs::SetGuardEnabled(true);
  DistanceFieldManager fields(GridSize(8, 8));
  const int building = 0;
  fields.AddTrackedBuilding(&building, kinds.lounge(), GridArea(0, 0, 1, 1));
  fields.AddRoad(RoadType::Path, {1, 0});
  fields.OnFrameRenderingBegins();
  int32_t d = 0;
  // The death test runs its statement in a child process. This process carries on with the job
  // still scheduled, which is why the frame can be finished below and the same query then
  // succeeds.
  EXPECT_DEATH((void)fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {1, 0}, d),
               "Pedestrian values of the lounge distance field was touched");
  fields.OnFrameRenderingEnds();
  EXPECT_TRUE(fields.TryGetDistanceValue(kinds.lounge(), WalkerType::Pedestrian, {1, 0}, d));
  host::Jobs::SetGuardEnabled(was);
}

}  // namespace
}  // namespace fernwake::walkers
