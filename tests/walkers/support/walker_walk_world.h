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
    _kinds = PickWalkKinds(properties);
  }
  ~WalkerWalkIsland() override {
    for (const auto& b : _blockers) _grid.RemoveGridObject(*b);
    for (const auto& road : _roads) _grid.RemoveGridObject(*road);
    Fields().Dispose();
  }

  static island::IslandSetup Setup(int side) { return GrassIslandSetup(side); }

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
    Relay(cell);
    return true;
  }
  // The road and its ways; its neighbours' ways are laid anew.
  bool RemoveRoad(foundation::GridIndex cell) {
    island::IslandRoad* road = GetRoad(cell);
    if (road == nullptr) return false;
    _grid.RemoveGridObject(*road);
    std::erase_if(_roads, [road](const auto& r) { return r.get() == road; });
    Relay(cell);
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
  void Relay(foundation::GridIndex cell) {
    _ways.Relay(Ways(), cell, [this](foundation::GridIndex at) { return GetRoad(at) != nullptr; });
  }

  const app::RoadProperties* _road = nullptr;
  std::array<const app::GridTileProperties*, RoadWalkWorld::KindCount> _kinds{};
  WalkWays _ways;
  std::vector<std::unique_ptr<island::testing::TestGridObject>> _blockers;
};

}  // namespace fernwake::walkers::testing
