#pragma once
// An island to walk on for the walkers' benchmark and fuzz targets: a bare island of grass (a
// BaseIsland, as walkers need) with its own roads grid and distance fields, path roads on it in
// its road list and grid, ways laid on every road cell by its road neighbours (as the road agents'
// walk world lays them), and tracked buildings of the five kinds the plans visit.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "island/base_island.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/roads_grid.h"
#include "road_walk_world.h"

namespace fernwake::walkers::testing {

class WalkerWalkIsland final : public island::BaseIsland {
 public:
  // The setup outlives the island.
  WalkerWalkIsland(const island::IslandSetup& setup, const app::Properties& properties) : BaseIsland(setup) {
    _roadsGrid = std::make_unique<walkers::RoadsGrid>();
    _distanceFields = std::make_unique<walkers::DistanceFieldManager>(_grid);
    _road = properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path);
    for (const app::GridTileProperties* tile : properties.BuildingPropertiesList().AllGridTiles()) {
      const auto pick = [&](size_t slot, bool fits) {
        if (fits && _kinds[slot] == nullptr) _kinds[slot] = tile;
      };
      pick(0, dynamic_cast<const app::HabitatBuildingProperties*>(tile) != nullptr);
      pick(1, dynamic_cast<const app::FacilityBuildingProperties*>(tile) != nullptr &&
                  dynamic_cast<const app::FoodStorageBuildingProperties*>(tile) == nullptr);
      pick(2, dynamic_cast<const app::FoodStorageBuildingProperties*>(tile) != nullptr);
      pick(3, dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(tile) != nullptr);
      pick(4, dynamic_cast<const app::ZooEntranceBuildingProperties*>(tile) != nullptr);
    }
    const auto& sides = RoadWalkWorld::Sides;
    for (size_t entry = 0; entry < 4; ++entry)
      for (size_t exit = 0; exit < 4; ++exit)
        _ways[entry * 4 + exit] = std::make_unique<RoadAgentPathAsset>(
            sides[entry], sides[exit],
            std::vector<RoadAgentPathAsset::Waypoint>{Edge(sides[entry]), {0.5f, 0.5f, 0}, Edge(sides[exit])},
            std::array<island::NeighbourType, 4>{});
  }
  ~WalkerWalkIsland() override {
    for (const auto& b : _blockers) _grid.RemoveGridObject(*b);
    for (const auto& road : _roads) _grid.RemoveGridObject(*road);
    Fields().Dispose();
  }

  static island::IslandSetup Setup(int side) {
    island::IslandSetup::Fields f;
    f.Size = {side, side};
    f.Tiles.assign(static_cast<size_t>(side) * static_cast<size_t>(side), foundation::SurfaceType::Grass);
    island::IslandSetupExpansion open;
    open.Index = {0, 0};
    open.InitiallyUnlocked = true;
    open.SceneryItemCount = 0;
    open.HasExpansionChest = false;
    f.Expansions = {open};
    return island::IslandSetup(f);
  }

  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
  walkers::RoadsGrid& Ways() { return static_cast<walkers::RoadsGrid&>(*_roadsGrid); }
  walkers::DistanceFieldManager& Fields() { return static_cast<walkers::DistanceFieldManager&>(*_distanceFields); }
  bool Ready() const {
    if (_road == nullptr) return false;
    for (const auto* kind : _kinds)
      if (kind == nullptr) return false;
    return true;
  }

  bool AddRoad(foundation::GridIndex cell) {
    if (_road == nullptr || GetRoad(cell) != nullptr) return false;
    auto road = std::make_unique<WalkRoad>(*_road, cell);
    if (!_grid.AddGridObject(*road)) return false;
    _roads.push_back(std::move(road));
    Lay(cell);
    for (foundation::Direction side : RoadWalkWorld::Sides) Lay(cell.GetNeighbour(side));
    return true;
  }
  // The road and its ways; its neighbours' ways are laid anew.
  bool RemoveRoad(foundation::GridIndex cell) {
    island::IslandRoad* road = GetRoad(cell);
    if (road == nullptr) return false;
    _grid.RemoveGridObject(*road);
    std::erase_if(_roads, [road](const auto& r) { return r.get() == road; });
    Lay(cell);
    for (foundation::Direction side : RoadWalkWorld::Sides) Lay(cell.GetNeighbour(side));
    return true;
  }
  bool AddBuilding(size_t kind, foundation::GridArea area) {
    auto blocker = std::make_unique<island::testing::TestGridObject>("b" + std::to_string(_blockers.size()), area);
    if (!_grid.AddGridObject(*blocker)) return false;
    Fields().AddTrackedBuilding(blocker.get(), *_kinds[kind % RoadWalkWorld::KindCount], area);
    _blockers.push_back(std::move(blocker));
    return true;
  }

 private:
  static RoadAgentPathAsset::Waypoint Edge(foundation::Direction side) {
    switch (side) {
      case foundation::Direction::NE: return {0.5f, 0, 0};
      case foundation::Direction::SE: return {1, 0.5f, 0};
      case foundation::Direction::SW: return {0.5f, 1, 0};
      default: return {0, 0.5f, 0};
    }
  }
  bool HasRoadAt(foundation::GridIndex cell) const { return GetRoad(cell) != nullptr; }
  void Lay(foundation::GridIndex cell) {
    Ways().RemovePaths(cell);
    if (!HasRoadAt(cell)) return;
    const auto& sides = RoadWalkWorld::Sides;
    std::vector<const RoadAgentPathAsset*> ways;
    for (size_t entry = 0; entry < 4; ++entry) {
      if (!HasRoadAt(cell.GetNeighbour(sides[entry]))) continue;
      for (size_t exit = 0; exit < 4; ++exit)
        if (HasRoadAt(cell.GetNeighbour(sides[exit]))) ways.push_back(_ways[entry * 4 + exit].get());
    }
    Ways().AddPaths(cell, foundation::WalkerType::Pedestrian, ways, false);
  }

  const app::RoadProperties* _road = nullptr;
  std::array<const app::GridTileProperties*, RoadWalkWorld::KindCount> _kinds{};
  std::array<std::unique_ptr<RoadAgentPathAsset>, 16> _ways;
  std::vector<std::unique_ptr<island::testing::TestGridObject>> _blockers;
};

}  // namespace fernwake::walkers::testing
