#include "walkers/paths/roads_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridIndex;
using foundation::RoadType;
using foundation::WalkerType;

const RoadPathAssetCollection& Shipped() {
  static const RoadPathAssetCollection collection = RoadPathAssetCollection::LoadShipped();
  return collection;
}

constexpr Direction Sides[] = {Direction::NE, Direction::SE, Direction::SW, Direction::NW};

Direction Opposite(Direction side) {
  switch (side) {
    case Direction::NE: return Direction::SW;
    case Direction::SW: return Direction::NE;
    case Direction::SE: return Direction::NW;
    default: return Direction::SE;
  }
}

TEST(RoadWaysManifestTest, EveryPathTypeHasAWayForEachPairOfSidesAndConsecutiveWaysMeetAtTheTileEdge) {
  host::LogCapture logs;
  const RoadPathAssetCollection& ways = Shipped();
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
  for (WalkerPathType type : {WalkerPathType::Straight, WalkerPathType::Rounded, WalkerPathType::Sidewalk}) {
    EXPECT_EQ(ways.Assets(type).All().size(), 16u);
    for (Direction from : Sides)
      for (Direction to : Sides) {
        const RoadAgentPathAsset* way = ways.GetPathAsset(type, from, to);
        ASSERT_NE(way, nullptr);
        // Leaving by `to` onto the neighbour, every way of the neighbour that comes in from the
        // opposite side starts where this one ends.
        const RoadAgentPath here(GridIndex(5, 5), *way);
        for (Direction next : Sides) {
          const RoadAgentPathAsset* following = ways.GetPathAsset(type, Opposite(to), next);
          ASSERT_NE(following, nullptr);
          const RoadAgentPath there(here.ExitIndex(), *following);
          const auto end = here.Position(here.TotalDistance()), start = there.Position(0);
          EXPECT_NEAR(end.U, start.U, 1e-4);
          EXPECT_NEAR(end.V, start.V, 1e-4);
        }
      }
  }
}

TEST(RoadWaysManifestTest, BadLinesAreLoggedWithTheirLineAndSkipped) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"way Straight NE SW Ignore Ignore Ignore Ignore 0.5 0 0", "at least two waypoints"},
      {"way Straight NE SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 0 0", "length 0"},
      {"way Straight SE_NE SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 1 0", "one side"},
      {"way Straight None SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 1 0", "one side"},
      {"way Straight 1 SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 1 0", "one side"},
      {"way Straight NE SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 nan 0", "finite number"},
      {"way Straight NE SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 1", "three numbers"},
      {"way Bent NE SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 1 0", "walker path type"},
      {"way Straight NE SW Ignore Free Ignore Ignore 0.5 0 0 0.5 1 0", "Ignore or Block"},
      {"road StoneOverPath Path Pedestrian Straight", "one single road type"},
      {"road Path Path Walker Straight", "walker type"},
      {"lane Path", "unknown entry"},
  };
  for (const Case& c : cases) {
    host::LogCapture logs;
    const std::string text = std::string("# a comment\n\n") + c.line + "\nway Straight NE SW Ignore Ignore Ignore Ignore 0.5 0 0 0.5 1 0\n";
    const RoadPathAssetCollection ways = RoadPathAssetCollection::Parse(text, "test.txt");
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "test.txt line 3: ")) << c.line;
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, c.why)) << c.line;
    EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u) << c.line;
    // The good line after it is read.
    EXPECT_NE(ways.GetPathAsset(WalkerPathType::Straight, Direction::NE, Direction::SW), nullptr) << c.line;
  }
}

// The (entry, exit) pairs a walker type gets on a cell.
std::set<std::pair<Direction, Direction>> Pairs(const RoadsGrid& grid, GridIndex cell, WalkerType walker) {
  std::set<std::pair<Direction, Direction>> pairs;
  for (const RoadAgentPath* path : grid.GetPathsAtIndex(cell, walker)) pairs.insert({path->EntryDirection(), path->ExitDirection()});
  return pairs;
}

island::RoadTile TileWith(RoadType type, std::initializer_list<Direction> connected) {
  auto on = [&](Direction d) { return std::find(connected.begin(), connected.end(), d) != connected.end() ? type : RoadType::None; };
  return island::RoadTile(on(Direction::NE), on(Direction::SW), on(Direction::SE), on(Direction::NW));
}

TEST(RoadsGridTest, EachShippedRoadTypeOffersTheWaysItsConnectionsAllow) {
  struct Shape {
    const char* name;
    std::initializer_list<Direction> connected;
  };
  const Shape shapes[] = {
      {"straight", {Direction::NE, Direction::SW}},
      {"corner", {Direction::NE, Direction::SE}},
      {"T", {Direction::NE, Direction::SE, Direction::NW}},
      {"crossing", {Direction::NE, Direction::SE, Direction::SW, Direction::NW}},
      {"dead end", {Direction::SW}},
  };
  const std::pair<RoadType, WalkerType> roads[] = {{RoadType::Path, WalkerType::Pedestrian},
                                                   {RoadType::StonePath, WalkerType::Pedestrian},
                                                   {RoadType::WoodPath, WalkerType::Pedestrian},
                                                   {RoadType::Asphalt, WalkerType::Car},
                                                   {RoadType::Canal, WalkerType::Boat}};
  for (const auto& [type, walker] : roads) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(foundation::EnumExtensions::EnumName(type) + " " + shape.name);
      RoadsGrid grid(&Shipped());
      const GridIndex cell(3, 3);
      grid.AddPaths(cell, type, TileWith(type, shape.connected), false);
      std::set<std::pair<Direction, Direction>> expected;
      for (Direction a : shape.connected)
        for (Direction b : shape.connected) expected.insert({a, b});
      EXPECT_EQ(Pairs(grid, cell, walker), expected);
      for (WalkerType other : {WalkerType::Pedestrian, WalkerType::Car, WalkerType::Boat}) {
        if (other == walker) continue;
        EXPECT_TRUE(grid.GetPathsAtIndex(cell, other).empty());
        EXPECT_TRUE(grid.GetSpawnableIndices(other).empty());
      }
      EXPECT_EQ(grid.GetSpawnableIndices(walker), std::vector<GridIndex>{cell});
      for (Direction from : shape.connected)
        EXPECT_EQ(grid.GetPathsFromDirectionAtIndex(cell, walker, from).size(), shape.connected.size());
    }
  }
}

TEST(RoadsGridTest, AStonePathOverAPathOffersEachWayOnce) {
  RoadsGrid grid(&Shipped());
  const GridIndex cell(1, 1);
  grid.AddPaths(cell, RoadType::StoneOverPath,
                island::RoadTile(RoadType::Path, RoadType::Path, RoadType::None, RoadType::None), true);
  EXPECT_EQ(grid.GetPathsAtIndex(cell, WalkerType::Pedestrian).size(), Pairs(grid, cell, WalkerType::Pedestrian).size());
  EXPECT_EQ(Pairs(grid, cell, WalkerType::Pedestrian).count({Direction::NE, Direction::SW}), 1u);
}

TEST(RoadsGridTest, APathOverACanalOffersWaysToWalkersAndBoats) {
  RoadsGrid grid(&Shipped());
  const GridIndex cell(1, 1);
  grid.AddPaths(cell, RoadType::PathOverCanal,
                island::RoadTile(RoadType::Path, RoadType::Path, RoadType::Canal, RoadType::Canal), true);
  EXPECT_EQ(Pairs(grid, cell, WalkerType::Pedestrian).count({Direction::NE, Direction::SW}), 1u);
  EXPECT_EQ(Pairs(grid, cell, WalkerType::Boat).count({Direction::SE, Direction::NW}), 1u);
  EXPECT_TRUE(grid.IsCrossing(cell));
}

TEST(RoadsGridTest, RegistrationSpawnableCellsCrossingFlagAndRemoval) {
  RoadsGrid grid;
  const RoadAgentPathAsset way(Direction::NE, Direction::SW, {{0.5f, 0, 0}, {0.5f, 1, 0}},
                               {NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore});
  const GridIndex a(2, 2), b(4, 4);
  const std::vector<GridIndex>& pedestrians = grid.GetSpawnableIndices(WalkerType::Pedestrian);
  // No ways: still spawnable.
  grid.AddPaths(a, WalkerType::Pedestrian, {}, true);
  EXPECT_TRUE(grid.GetPathsAtIndex(a, WalkerType::Pedestrian).empty());
  EXPECT_EQ(pedestrians, std::vector<GridIndex>{a});
  // The first call's crossing flag stays; a second call adds, without a duplicate spawn cell.
  grid.AddPaths(a, WalkerType::Pedestrian, {&way}, false);
  grid.AddPaths(a, WalkerType::Pedestrian, {&way}, false);
  EXPECT_TRUE(grid.IsCrossing(a));
  EXPECT_EQ(grid.GetPathsAtIndex(a, WalkerType::Pedestrian).size(), 2u);
  EXPECT_EQ(grid.GetPathsFromDirectionAtIndex(a, WalkerType::Pedestrian, Direction::NE).size(), 2u);
  EXPECT_TRUE(grid.GetPathsFromDirectionAtIndex(a, WalkerType::Pedestrian, Direction::SW).empty());
  grid.AddPaths(b, WalkerType::Pedestrian, {&way}, false);
  grid.AddPaths(b, WalkerType::Boat, {&way}, false);
  EXPECT_EQ(pedestrians, (std::vector<GridIndex>{a, b}));

  grid.RemovePaths(a);
  EXPECT_TRUE(grid.GetPathsAtIndex(a, WalkerType::Pedestrian).empty());
  EXPECT_TRUE(grid.GetPathsFromDirectionAtIndex(a, WalkerType::Pedestrian, Direction::NE).empty());
  EXPECT_FALSE(grid.IsCrossing(a));
  // The list handed out earlier shows it.
  EXPECT_EQ(pedestrians, std::vector<GridIndex>{b});
  grid.RemovePaths(b);
  EXPECT_TRUE(pedestrians.empty());
  EXPECT_TRUE(grid.GetSpawnableIndices(WalkerType::Boat).empty());

  // A cell laid again goes last, once; the others keep their order, and a cell never laid changes nothing.
  const GridIndex c(6, 6);
  for (GridIndex cell : {a, b, c}) grid.AddPaths(cell, WalkerType::Pedestrian, {&way}, false);
  grid.RemovePaths(b);
  grid.AddPaths(b, WalkerType::Pedestrian, {&way}, false);
  grid.AddPaths(b, WalkerType::Pedestrian, {&way}, false);
  grid.RemovePaths(GridIndex(9, 9));
  EXPECT_EQ(pedestrians, (std::vector<GridIndex>{a, c, b}));
}

TEST(RoadsGridTest, CellsLaidAgainInAnyOrderKeepTheListInTheOrderOfTheirLastLaying) {
  // A park's roads laid one after another and then again as their neighbours came, the way a
  // restore does, and some laid again in play: the list follows a plain list that takes each
  // relaid cell out where it stands and puts it last.
  RoadsGrid grid;
  const RoadAgentPathAsset way(Direction::NE, Direction::SW, {{0.5f, 0, 0}, {0.5f, 1, 0}},
                               {NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore});
  std::vector<GridIndex> expected;
  const auto lay = [&](GridIndex cell) {
    grid.RemovePaths(cell);
    grid.AddPaths(cell, WalkerType::Pedestrian, {&way}, false);
    expected.erase(std::remove(expected.begin(), expected.end(), cell), expected.end());
    expected.push_back(cell);
  };
  std::vector<GridIndex> cells;
  for (int32_t i = 0; i < 60; ++i) cells.emplace_back(i % 10, i / 10);
  for (const GridIndex cell : cells) lay(cell);
  // Every third cell kept its tile; the others are laid again in list order.
  for (size_t i = 0; i < cells.size(); ++i)
    if (i % 3 != 0) lay(cells[i]);
  // Then a few in play: the latest, one far back, one in the middle.
  for (const GridIndex cell : {cells[59], cells[0], cells[31], cells[59]}) lay(cell);
  EXPECT_EQ(grid.GetSpawnableIndices(WalkerType::Pedestrian), expected);
}

TEST(RoadsGridTest, PathsAddedInATakenPlaceAreListedWhereAddingThemThenWouldHaveListedThem) {
  // A road whose paths wait takes a place instead of laying them, and lays them in it later, unless
  // its tile changed meanwhile and it lays them afresh. The lists must be those laying every road
  // at once (and again on each change) would have given, for both walker types of a crossing.
  struct Case {
    const char* name;
    // 'p' a place (laid now, in the reference), 'l' laid now, 'i' laid in its place (unchanged:
    // nothing in the reference), 'r' removed.
    std::vector<std::pair<char, int>> steps;
  };
  const std::vector<Case> cases = {
      {"a restore: most laid again, the rest in their places",
       {{'p', 0}, {'p', 1}, {'p', 2}, {'p', 3}, {'l', 0}, {'l', 2}, {'i', 1}, {'i', 3}}},
      {"places used in reverse", {{'p', 0}, {'p', 1}, {'p', 2}, {'i', 2}, {'i', 1}, {'i', 0}}},
      {"among cells laid and removed",
       {{'l', 5}, {'p', 0}, {'l', 6}, {'p', 1}, {'r', 5}, {'i', 1}, {'l', 6}, {'i', 0}}},
      {"a place taken again", {{'p', 0}, {'p', 1}, {'p', 0}, {'i', 1}, {'i', 0}}},
  };
  const island::RoadTile tile(RoadType::Path, RoadType::Path, RoadType::Canal, RoadType::Canal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadsGrid grid(&Shipped());
    std::vector<GridIndex> expected;
    std::map<int, uint64_t> places;
    for (const auto& [op, i] : c.steps) {
      const GridIndex cell(i, 2 * i);
      if (op != 'i') expected.erase(std::remove(expected.begin(), expected.end(), cell), expected.end());
      if (op == 'p' || op == 'l') expected.push_back(cell);
      if (op == 'p') places[i] = grid.TakeSpawnPlace();
      if (op == 'l' || op == 'i' || op == 'r') grid.RemovePaths(cell);
      if (op == 'l') grid.AddPaths(cell, RoadType::PathOverCanal, tile, true);
      if (op == 'i') grid.AddPathsInPlace(cell, RoadType::PathOverCanal, tile, true, places.at(i));
    }
    EXPECT_EQ(grid.GetSpawnableIndices(WalkerType::Pedestrian), expected);
    EXPECT_EQ(grid.GetSpawnableIndices(WalkerType::Boat), expected);
    for (const GridIndex cell : expected) EXPECT_FALSE(grid.GetPathsAtIndex(cell, WalkerType::Boat).empty());
  }
}

TEST(RoadsGridTest, ACellLaidAgainAfterRemovalStartsAfreshAndGetsItsPathsBack) {
  RoadsGrid grid;
  const RoadAgentPathAsset way(Direction::NE, Direction::SW, {{0.5f, 0, 0}, {0.5f, 1, 0}},
                               {NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore});
  const GridIndex cell(3, 3);
  grid.AddPaths(cell, WalkerType::Pedestrian, {&way}, true);
  const RoadAgentPath* first = grid.GetPathsAtIndex(cell, WalkerType::Pedestrian).at(0);
  grid.RemovePaths(cell);
  EXPECT_TRUE(grid.GetPathsAtIndex(cell, WalkerType::Pedestrian).empty());
  EXPECT_TRUE(grid.GetPathsFromDirectionAtIndex(cell, WalkerType::Pedestrian, Direction::NE).empty());
  EXPECT_FALSE(grid.IsCrossing(cell));
  // Laid again, the new first call's crossing flag counts, and an agent still on the old way finds
  // the same path as the cell's.
  grid.AddPaths(cell, WalkerType::Pedestrian, {&way}, false);
  EXPECT_FALSE(grid.IsCrossing(cell));
  ASSERT_EQ(grid.GetPathsAtIndex(cell, WalkerType::Pedestrian).size(), 1u);
  EXPECT_EQ(grid.GetPathsAtIndex(cell, WalkerType::Pedestrian)[0], first);
  EXPECT_EQ(grid.GetPathsFromDirectionAtIndex(cell, WalkerType::Pedestrian, Direction::NE).size(), 1u);
  // Another walker type on the cell was never given a way there.
  EXPECT_TRUE(grid.GetPathsAtIndex(cell, WalkerType::Boat).empty());
}

// An agent keeps walking the path it holds while the grid makes thousands more, and after its cell
// is laid again: with the same way it is handed the same path, and when the way's asset changed
// under the same address it is handed a new one, while the one it holds still reads as it was made.
TEST(RoadsGridTest, AHeldPathStaysAsMadeWhileTheGridMakesThousandsMore) {
  const std::array<NeighbourType, 4> ignored{NeighbourType::Ignore, NeighbourType::Ignore, NeighbourType::Ignore,
                                             NeighbourType::Ignore};
  const RoadAgentPathAsset other(Direction::SE, Direction::NW, {{0, 0.5f, 0}, {1, 0.5f, 90}}, ignored);
  const GridIndex cell(3, 3);
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "its asset changed under the same address" : "the same way");
    RoadsGrid grid;
    RoadAgentPathAsset way(Direction::NE, Direction::SW, {{0.5f, 0, 0}, {0.5f, 1, 0}}, ignored);
    grid.AddPaths(cell, WalkerType::Pedestrian, {&way}, false);
    const RoadAgentPath* held = grid.GetPathsAtIndex(cell, WalkerType::Pedestrian).at(0);
    for (int i = 0; i < 3000; ++i)
      grid.AddPaths(GridIndex(10 + i % 60, i / 60), WalkerType::Pedestrian, {&other}, false);
    grid.RemovePaths(cell);
    if (changed) way = RoadAgentPathAsset(Direction::NE, Direction::SW, {{0.25f, 0, 0}, {0.25f, 2, 0}}, ignored);
    grid.AddPaths(cell, WalkerType::Pedestrian, {&way}, false);
    const RoadAgentPath* now = grid.GetPathsAtIndex(cell, WalkerType::Pedestrian).at(0);
    EXPECT_EQ(now == held, !changed);
    EXPECT_EQ(held->TileIndex(), cell);
    ASSERT_EQ(held->Waypoints().size(), 2u);
    EXPECT_FLOAT_EQ(held->Waypoints()[0].GridPoint.U, 0.5f);
    EXPECT_FLOAT_EQ(held->TotalDistance(), 1.0f);
    EXPECT_FLOAT_EQ(now->Waypoints()[0].GridPoint.U, changed ? 0.25f : 0.5f);
    EXPECT_FLOAT_EQ(now->TotalDistance(), changed ? 2.0f : 1.0f);
    const RoadAgentPath* far = grid.GetPathsAtIndex(GridIndex(10, 0), WalkerType::Pedestrian).at(0);
    EXPECT_EQ(far->TileIndex(), GridIndex(10, 0));
  }
}

}  // namespace
}  // namespace fernwake::walkers
