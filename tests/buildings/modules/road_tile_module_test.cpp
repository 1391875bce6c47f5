/*
 * Checks how a road works out its tile from its neighbours and passes the result on to the
 * walkers' grid. A ModuleRoad joins the island with the module attached. Evaluation then yields
 * two tiles, one that takes in previews and one with built roads only, and a change raises the
 * directions event and rewrites the cell's paths. RecordingWalkerPaths keeps those calls as text
 * in the order they came, so tests can compare whole sequences. The preview module is driven
 * directly, without a road around it, and has no walker paths.
 */
#include "buildings/modules/road_tile_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/park_fixture.h"

namespace fernwake::buildings::testing {
namespace {

using foundation::Direction;
using foundation::GridIndex;
using foundation::RoadType;

// Records what a road asks of the walkers' roads grid.
class RecordingWalkerPaths final : public IRoadWalkerPaths {
 public:
  void RemovePaths(GridIndex cell) override { calls.push_back("remove " + cell.ToString()); }
  void AddPaths(GridIndex cell, RoadType roadType, const island::RoadTile& pathTile, bool isCrossing) override {
    // Only the NE side is written out, which is why tests that look at the recorded neighbour put
    // it to the north-east.
    calls.push_back("add " + cell.ToString() + " " + foundation::EnumExtensions::EnumName(roadType) +
                    (isCrossing ? " crossing" : "") + " NE=" + foundation::EnumExtensions::EnumName(pathTile.NE()));
  }
  std::vector<std::string> calls;
};

// A road carrying the module, as the road kind will.
class ModuleRoad final : public island::IslandRoad {
 public:
  // The saved data is empty, so the road starts fresh. The module is a member and is therefore
  // fully built before the constructor body registers it.
  ModuleRoad(const app::RoadProperties& properties, GridIndex index, IRoadWalkerPaths* paths)
      : IslandRoad(persistence::StorageDictionary{}, properties, index), module(properties, paths) {
    AddModule(module);
  }
  // These three answers come from the module, so the road and its module cannot disagree about
  // type or crossing.
  const app::RoadProperties& RoadProperties() const override { return module.RoadProperties(); }
  foundation::RoadType RoadType() const override { return module.RoadType(); }
  bool IsCrossing() const override { return module.IsCrossing(); }

  RoadTileModule module;
};

// The road type and the interaction mask differ on purpose: a test can then tell that RoadType
// gives PathOverCanal while InteractionMask gives Path.
std::string CrossingRoadRecord() {
  return "PathOverCanal.type = road\nPathOverCanal.blocksX = 1\nPathOverCanal.blocksY = 1\n"
         "PathOverCanal.surface = Grass\nPathOverCanal.roadType = PathOverCanal\n"
         "PathOverCanal.interactionMask = Path\nPathOverCanal.unlockLevel = 0\n";
}

class RoadTileModuleTest : public ParkTest {
 protected:
  const app::RoadProperties& RoadRecord(const std::string& key) {
    // The cast is unchecked, so the key must name a record of type road.
    return static_cast<const app::RoadProperties&>(Tile(key));
  }
  ModuleRoad& Join(const std::string& key, GridIndex index) {
    // The roads are held by pointer, so the returned reference stays valid when a later Join makes
    // the vector grow.
    roads.push_back(std::make_unique<ModuleRoad>(RoadRecord(key), index, &paths));
    ModuleRoad& road = *roads.back();
    // Subscribed before the road joins the island, because joining already works out the first
    // tile and that change must be counted. Roads joined in one test share the counter.
    road.module.DirectionsChangedEvent.Subscribe([this] { ++directionChanges; });
    EXPECT_TRUE(road.AddToIsland(*island));
    return road;
  }
  // Previews still held by the road builder are cancelled first, then the roads leave the island
  // before they are destroyed. A road that a test already took off is asked to leave again here,
  // so leaving twice must be harmless.
  void DropBuildings() override {
    if (island) island->GetRoadBuilder().CancelRoads();
    for (auto& road : roads) road->RemoveFromIsland();
    roads.clear();
    preview.reset();
  }

  // Declared before the roads and so destroyed after them, since they keep a pointer to it.
  RecordingWalkerPaths paths;
  std::vector<std::unique_ptr<ModuleRoad>> roads;
  std::unique_ptr<PreviewRoadTileModule> preview;
  int directionChanges = 0;
};

TEST_F(RoadTileModuleTest, TheFirstTileIsAChangeAndAnEqualOneIsNot) {
  ModuleRoad& road = Join("Path", {3, 3});
  ASSERT_TRUE(road.module.Tile());
  // The tile is empty but still counts as a change, because there was no tile at all before.
  EXPECT_EQ(*road.module.Tile(), island::RoadTile::Empty());
  EXPECT_EQ(directionChanges, 1);
  EXPECT_EQ(paths.calls, (std::vector<std::string>{"remove (3,3)", "add (3,3) Path NE=None"}));

  // Both ways of evaluating run again with the same neighbours; neither may raise the event or
  // rewrite the paths.
  road.TryEvaluateIsland();
  road.module.EvaluateArea();
  EXPECT_EQ(directionChanges, 1);
  EXPECT_EQ(paths.calls.size(), 2u);
}

TEST_F(RoadTileModuleTest, ANeighbouringRoadChangesBothTilesAndTheWalkerPaths) {
  ModuleRoad& road = Join("Path", {3, 3});
  paths.calls.clear();
  const GridIndex northEast = GridIndex(3, 3).GetNeighbour(Direction::NE);
  ASSERT_NE(Road(northEast), nullptr);
  ASSERT_TRUE(road.module.Tile() && road.module.PathTile());
  EXPECT_EQ(road.module.Tile()->NE(), RoadType::Path);
  EXPECT_EQ(road.module.PathTile()->NE(), RoadType::Path);
  // One change came from joining and one from the neighbour. The counter was not reset, unlike the
  // recorded calls.
  EXPECT_EQ(directionChanges, 2);
  EXPECT_EQ(paths.calls, (std::vector<std::string>{"remove (3,3)", "add (3,3) Path NE=Path"}));
}

TEST_F(RoadTileModuleTest, APreviewBesideIsDrawnButWalkedOnlyOnceItIsBuilt) {
  ModuleRoad& road = Join("Path", {3, 3});
  const GridIndex northEast = GridIndex(3, 3).GetNeighbour(Direction::NE);
  island->GetRoadBuilder().BeginRoad(RoadType::Path);
  island->GetRoadBuilder().PlaceRoad(northEast);
  ASSERT_NE(island->GetPreviewRoad(northEast), nullptr);
  // The preview shows up in Tile, which is for drawing, but not in PathTile, which is for walking.
  road.TryEvaluateIsland();
  EXPECT_EQ(road.module.Tile()->NE(), RoadType::Path);
  EXPECT_EQ(road.module.PathTile()->NE(), RoadType::None);
}

TEST_F(RoadTileModuleTest, ACrossingRoadRegistersItsPathsAsACrossing) {
  UseParkBalance(ParkBalance() + CrossingRoadRecord());
  ModuleRoad& road = Join("PathOverCanal", {3, 3});
  EXPECT_TRUE(road.module.IsCrossing());
  EXPECT_EQ(paths.calls.back(), "add (3,3) PathOverCanal crossing NE=None");
  ModuleRoad& plain = Join("Path", {5, 5});
  EXPECT_FALSE(plain.module.IsCrossing());
}

TEST_F(RoadTileModuleTest, APlacedRoadLeavingItsIslandTakesItsPathsAlong) {
  ModuleRoad& road = Join("Path", {3, 3});
  paths.calls.clear();
  road.RemoveFromIsland();
  // Leaving removes the cell's paths without adding any back, unlike a tile change, which is a
  // removal followed by an addition.
  EXPECT_EQ(paths.calls, std::vector<std::string>{"remove (3,3)"});
  road.module.UpdateTile();
  EXPECT_EQ(paths.calls.size(), 1u) << "off its island the road works nothing out";

  // Without the walkers' roads grid a road writes nothing and leaves quietly.
  roads.push_back(std::make_unique<ModuleRoad>(RoadRecord("Path"), GridIndex(5, 5), nullptr));
  // The road was made without Join, which would have given it the recorder. Joining and leaving
  // must both get through with a null grid.
  ASSERT_TRUE(roads.back()->AddToIsland(*island));
  roads.back()->RemoveFromIsland();
  EXPECT_EQ(paths.calls.size(), 1u);
}

TEST_F(RoadTileModuleTest, APreviewsTypeChangesAreAnnouncedEveryTimeItsDirectionsOnlyOnAChange) {
  UseParkBalance(ParkBalance() + CrossingRoadRecord());
  const app::RoadProperties& basePath = RoadRecord("Path");
  const app::RoadProperties& crossing = RoadRecord("PathOverCanal");
  preview = std::make_unique<PreviewRoadTileModule>(basePath);
  int typeChanges = 0;
  preview->RoadTypeChangedEvent.Subscribe([&] { ++typeChanges; });
  preview->DirectionsChangedEvent.Subscribe([this] { ++directionChanges; });
  // The area is set before joining, since the module has no building here to tell it which cell it
  // covers.
  preview->UpdateBuildingArea(foundation::GridArea(GridIndex(3, 3), foundation::GridSize(1, 1)));
  preview->AddToIsland(*island);
  EXPECT_EQ(directionChanges, 1);
  EXPECT_TRUE(preview->IsDestroyPreview()) << "nothing previewed yet";
  EXPECT_EQ(preview->PreviewRoadType(), RoadType::None);
  // Without previewed properties the type falls back to the base path given to the constructor,
  // while PreviewRoadType stays None.
  EXPECT_EQ(preview->RoadType(), RoadType::Path);

  preview->SetPreviewRoadProperties(&crossing);
  // The same properties are set twice on purpose: the type event is raised per call, without
  // comparing, so the count is 2.
  preview->SetPreviewRoadProperties(&crossing);
  EXPECT_EQ(typeChanges, 2);
  EXPECT_EQ(directionChanges, 1) << "no neighbour changed";
  EXPECT_EQ(preview->RoadType(), RoadType::PathOverCanal);
  EXPECT_EQ(preview->InteractionMask(), RoadType::Path);
  EXPECT_TRUE(preview->IsCrossing());
  EXPECT_FALSE(preview->IsDestroyPreview());

  ASSERT_NE(Road(GridIndex(3, 3).GetNeighbour(Direction::SW)), nullptr);
  preview->SetPreviewRoadProperties(nullptr);
  EXPECT_EQ(typeChanges, 3);
  EXPECT_EQ(directionChanges, 2) << "a road was built beside it meanwhile";
  EXPECT_TRUE(preview->IsDestroyPreview());
  // The module is taken off the island by hand because DropBuildings only destroys it.
  preview->RemoveFromIsland(*island);
  EXPECT_TRUE(paths.calls.empty()) << "a preview never touches the walker paths";
}

}  // namespace
}  // namespace fernwake::buildings::testing
