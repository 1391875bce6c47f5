/*
 * Checks how a road tile, built from one road type per side, answers side lookups, comparisons,
 * connection checks and path queries. The stub asset can block one side, and the stub collection
 * holds one asset for every ordered pair of sides, so each test decides what is blocked. The
 * connection rules are tried one call at a time, then again through the calls that list assets.
 * Those lists are compared by address and in order.
 */
#include "island/road_tile.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace fernwake::island {
namespace {

using foundation::Direction;
using foundation::RoadType;
using foundation::WalkerType;

// A path asset whose neighbours are all ignored, or one that blocks a side.
class TilePath final : public RoadAgentPathAsset {
 public:
  // The default None equals no real side, so a default asset ignores its neighbours on all four.
  explicit TilePath(Direction blocked = Direction::None) : _blocked(blocked) {}
  NeighbourType GetNeighbourType(Direction direction) const override {
    return direction == _blocked ? NeighbourType::Block : NeighbourType::Ignore;
  }

 private:
  Direction _blocked;
};

// One asset per pair of sides for every walker path type, with optional blocking ones.
class TilePaths final : public IRoadPathAssetCollection {
 public:
  // Four sides make 16 ordered pairs, with U-turns such as NE to NE among them.
  TilePaths() {
    for (Direction from : RoadTile::OrdinalDirections)
      for (Direction to : RoadTile::OrdinalDirections) paths[{from, to}] = TilePath();
  }
  // The walker path type plays no part in the lookup, so every type shares the same assets; a
  // missing pair gives null.
  const RoadAgentPathAsset* GetPathAsset(WalkerPathType, Direction from, Direction to) const override {
    auto it = paths.find({from, to});
    return it == paths.end() ? nullptr : &it->second;
  }
  // Open to the tests, which swap single entries. Assigning to an existing key keeps the element's
  // address, so pointers handed out earlier stay valid.
  std::map<std::pair<Direction, Direction>, TilePath> paths;
};

TEST(RoadTileTest, ReadsOneSideAndComparesAllFour) {
  // The arguments run NE, SW, SE, NW. Four different types make any mix-up of two sides show.
  const RoadTile tile(RoadType::Path, RoadType::Canal, RoadType::Asphalt, RoadType::StonePath);
  EXPECT_EQ(tile.GetRoadTypeInDirection(Direction::NE), RoadType::Path);
  EXPECT_EQ(tile.GetRoadTypeInDirection(Direction::SW), RoadType::Canal);
  EXPECT_EQ(tile.GetRoadTypeInDirection(Direction::SE), RoadType::Asphalt);
  EXPECT_EQ(tile.GetRoadTypeInDirection(Direction::NW), RoadType::StonePath);
  EXPECT_EQ(tile.GetRoadTypeInDirection(Direction::SE_NE), RoadType::None) << "a combined direction has no side";
  EXPECT_EQ(tile.GetRoadTypeInDirection(Direction::None), RoadType::None);

  EXPECT_TRUE(tile.Compare(&tile));
  EXPECT_FALSE(tile.Compare(nullptr));
  // Differs from the first tile in NW alone, the last side, so a comparison that stops early would
  // fail here.
  const RoadTile other(RoadType::Path, RoadType::Canal, RoadType::Asphalt, RoadType::None);
  EXPECT_FALSE(tile.Compare(&other));
  // A separate object, so the match below comes from equal sides and not from equal addresses.
  const RoadTile empty = RoadTile::Empty();
  EXPECT_TRUE(RoadTile::Empty().Compare(&empty));
}

TEST(RoadTileTest, IsValidConnectionFollowsRoadTypesCrossingsAndBlockedNeighbours) {
  struct Case {
    const char* name;
    RoadTile tile;  // NE, SW, SE, NW
    Direction from;
    Direction to;
    RoadType road;
    WalkerType walker;
    bool crossing;
    Direction blocked;
    bool valid;
  };
  const RoadType P = RoadType::Path, S = RoadType::StonePath, N = RoadType::None, A = RoadType::Asphalt;
  // Neighbouring rows mostly change one input. From Path on NE to StonePath on SW is refused
  // normally and allowed on a crossing, yet a crossing does not open a side without a road or one
  // the walker may not use, such as Asphalt for a pedestrian. A blocked side refuses the
  // connection even when the route does not touch it: NE to SW fails on a blocked SE.
  const Case cases[] = {
      {"straight path", {P, P, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, false, Direction::None,
       true},
      {"U-turn", {P, N, N, N}, Direction::NE, Direction::NE, P, WalkerType::Pedestrian, false, Direction::None, true},
      {"towards no road", {P, N, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, false,
       Direction::None, false},
      {"other type, not a crossing", {P, S, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, false,
       Direction::None, false},
      {"other type on a crossing", {P, S, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, true,
       Direction::None, true},
      {"crossing into no road", {P, N, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, true,
       Direction::None, false},
      {"walker may not use the far side", {P, A, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, true,
       Direction::None, false},
      {"car on asphalt", {A, A, N, N}, Direction::NE, Direction::SW, A, WalkerType::Car, false, Direction::None, true},
      {"car on a path", {P, P, N, N}, Direction::NE, Direction::SW, P, WalkerType::Car, false, Direction::None,
       false},
      {"blocked neighbour", {P, P, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, false,
       Direction::SE, false},
      {"blocked along its own way", {P, P, N, N}, Direction::NE, Direction::SW, P, WalkerType::Pedestrian, true,
       Direction::NE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TilePath path(c.blocked);
    EXPECT_EQ(c.tile.IsValidConnection(c.from, c.to, path, c.road, c.walker, c.crossing), c.valid);
  }
}

TEST(RoadTileTest, PathAssetsComeFromEverySideInOrderAndNeverABlockingOne) {
  TilePaths assets;
  // Path on NE, SE and NW; SW has none.
  const RoadTile tile(RoadType::Path, RoadType::None, RoadType::Path, RoadType::Path);
  // Both NW and SE have a road, so the block on SW is the only reason for this pair to be left
  // out.
  assets.paths[{Direction::NW, Direction::SE}] = TilePath(Direction::SW);
  const std::vector<const RoadAgentPathAsset*> paths =
      tile.GetPathAssets(assets, RoadType::Path, WalkerType::Pedestrian, WalkerPathType::Straight, false);
  std::vector<const RoadAgentPathAsset*> expected;
  // Builds the expected list with the start side outside and the end side inside; the vector
  // comparison also checks that order. Three usable sides give 3 x 3 = 9 pairs, less the blocked
  // one.
  for (Direction from : RoadTile::OrdinalDirections)
    for (Direction to : RoadTile::OrdinalDirections) {
      if (from == Direction::SW || to == Direction::SW) continue;
      if (from == Direction::NW && to == Direction::SE) continue;
      expected.push_back(assets.GetPathAsset(WalkerPathType::Straight, from, to));
    }
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(paths.size(), 8u) << "three sides, U-turns among them, one blocking path left out";
  const auto fromNE = tile.GetPathAssetsFromDirection(assets, Direction::NE, RoadType::Path, WalkerType::Pedestrian,
                                                      WalkerPathType::Straight, false);
  // Stops the test on a wrong count, as the next check indexes the list.
  ASSERT_EQ(fromNE.size(), 3u);
  // NW leads here, ahead of the U-turn back to NE.
  EXPECT_EQ(fromNE[0], assets.GetPathAsset(WalkerPathType::Straight, Direction::NE, Direction::NW));
}

}  // namespace
}  // namespace fernwake::island
