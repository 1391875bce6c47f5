#pragma once
// A park to walk in for the road agents' fuzz target and benchmark: a bare island grid of grass,
// path roads on it (real road objects, so agents find them on the grid), ways laid on every road
// cell by its road neighbours (a way between every two sides that lead on, and a turn-back on each
// of them), the island's distance fields, and tracked buildings of the five kinds the plans visit,
// taken from the shipped balance and fed to the fields beside a plain object on the grid.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/properties/properties.h"
#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "island/isometric_grid.h"
#include "island/island_setup.h"
#include "island/ports/island_tiles.h"
#include "persistence/storage/storage_dictionary.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/road_agent_path_asset.h"
#include "walkers/paths/roads_grid.h"
#include "../../island/test_grid_object.h"

namespace fernwake::walkers::testing {

class WalkRoad final : public island::IslandRoad {
 public:
  WalkRoad(const app::RoadProperties& properties, foundation::GridIndex index)
      : IslandRoad(persistence::StorageDictionary{}, properties, index), _properties(properties) {}
  const app::RoadProperties& RoadProperties() const override { return _properties; }
  foundation::RoadType RoadType() const override { return _properties.RoadType(); }
  bool IsCrossing() const override { return false; }

 private:
  const app::RoadProperties& _properties;
};

// What this world and the walkers' walk island share.
inline constexpr std::array<foundation::Direction, 4> WalkSides{foundation::Direction::NE, foundation::Direction::SE,
                                                               foundation::Direction::SW, foundation::Direction::NW};
// The five kinds: habitat, facility, food storage, employee lounge, zoo entrance.
inline constexpr size_t WalkKindCount = 5;

// An island of grass with its one expansion open.
inline island::IslandSetup GrassIslandSetup(int side) {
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

// The first building of each of the five kinds in the balance; a kind it lacks stays null.
inline std::array<const app::GridTileProperties*, WalkKindCount> PickWalkKinds(const app::Properties& properties) {
  std::array<const app::GridTileProperties*, WalkKindCount> kinds{};
  for (const app::GridTileProperties* tile : properties.BuildingPropertiesList().AllGridTiles()) {
    const auto pick = [&](size_t slot, bool fits) {
      if (fits && kinds[slot] == nullptr) kinds[slot] = tile;
    };
    pick(0, dynamic_cast<const app::HabitatBuildingProperties*>(tile) != nullptr);
    pick(1, dynamic_cast<const app::FacilityBuildingProperties*>(tile) != nullptr &&
                dynamic_cast<const app::FoodStorageBuildingProperties*>(tile) == nullptr);
    pick(2, dynamic_cast<const app::FoodStorageBuildingProperties*>(tile) != nullptr);
    pick(3, dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(tile) != nullptr);
    pick(4, dynamic_cast<const app::ZooEntranceBuildingProperties*>(tile) != nullptr);
  }
  return kinds;
}

// A way between every two sides of a cell (a turn-back on each side too), laid on a road cell by
// the road neighbours it has.
class WalkWays {
 public:
  WalkWays() {
    for (size_t entry = 0; entry < 4; ++entry)
      for (size_t exit = 0; exit < 4; ++exit)
        _ways[entry * 4 + exit] = std::make_unique<RoadAgentPathAsset>(
            WalkSides[entry], WalkSides[exit],
            std::vector<RoadAgentPathAsset::Waypoint>{Edge(WalkSides[entry]), {0.5f, 0.5f, 0}, Edge(WalkSides[exit])},
            std::array<island::NeighbourType, 4>{});
  }

  // The ways of the cell and of its neighbours, from the roads around each.
  template <class HasRoad>
  void Relay(RoadsGrid& roads, foundation::GridIndex cell, const HasRoad& hasRoad) const {
    Lay(roads, cell, hasRoad);
    for (foundation::Direction side : WalkSides) Lay(roads, cell.GetNeighbour(side), hasRoad);
  }
  template <class HasRoad>
  void Lay(RoadsGrid& roads, foundation::GridIndex cell, const HasRoad& hasRoad) const {
    roads.RemovePaths(cell);
    if (!hasRoad(cell)) return;
    std::vector<const RoadAgentPathAsset*> ways;
    for (size_t entry = 0; entry < 4; ++entry) {
      if (!hasRoad(cell.GetNeighbour(WalkSides[entry]))) continue;
      for (size_t exit = 0; exit < 4; ++exit)
        if (hasRoad(cell.GetNeighbour(WalkSides[exit]))) ways.push_back(_ways[entry * 4 + exit].get());
    }
    roads.AddPaths(cell, foundation::WalkerType::Pedestrian, ways, false);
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

  std::array<std::unique_ptr<RoadAgentPathAsset>, 16> _ways;
};

class RoadWalkWorld {
 public:
  static constexpr std::array<foundation::Direction, 4> Sides = WalkSides;
  static constexpr size_t KindCount = WalkKindCount;

  RoadWalkWorld(const app::Properties& properties, int side)
      : _side(side), _grid(GrassIslandSetup(side), false), _fields(_grid) {
    _road = properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path);
    _kinds = PickWalkKinds(properties);
  }
  ~RoadWalkWorld() {
    for (auto& [cell, road] : _roads) _grid.RemoveGridObject(*road);
    for (auto& b : _buildings) _grid.RemoveGridObject(*b.blocker);
    _fields.Dispose();
  }
  RoadWalkWorld(const RoadWalkWorld&) = delete;
  RoadWalkWorld& operator=(const RoadWalkWorld&) = delete;

  bool Ready() const {
    if (_road == nullptr) return false;
    for (const auto* kind : _kinds)
      if (kind == nullptr) return false;
    return true;
  }
  int Side() const { return _side; }
  island::IsometricGrid& Grid() { return _grid; }
  RoadsGrid& Roads() { return _roadsGrid; }
  DistanceFieldManager& Fields() { return _fields; }
  const app::GridTileProperties& Kind(size_t slot) const { return *_kinds[slot % KindCount]; }
  bool HasRoad(foundation::GridIndex cell) const { return _roads.count({cell.u, cell.v}) != 0; }
  size_t BuildingCount() const { return _buildings.size(); }

  bool AddRoad(foundation::GridIndex cell) {
    if (HasRoad(cell)) return false;
    auto road = std::make_unique<WalkRoad>(*_road, cell);
    if (!_grid.AddGridObject(*road)) return false;
    _roads[{cell.u, cell.v}] = std::move(road);
    Relay(cell);
    return true;
  }
  bool RemoveRoad(foundation::GridIndex cell) {
    auto it = _roads.find({cell.u, cell.v});
    if (it == _roads.end()) return false;
    _grid.RemoveGridObject(*it->second);
    _roads.erase(it);
    Relay(cell);
    return true;
  }
  bool AddBuilding(size_t kind, foundation::GridArea area) {
    auto blocker = std::make_unique<island::testing::TestGridObject>("b" + std::to_string(_nextId++), area);
    if (!_grid.AddGridObject(*blocker)) return false;
    _fields.AddTrackedBuilding(blocker.get(), Kind(kind), area);
    _buildings.push_back({kind % KindCount, std::move(blocker)});
    return true;
  }
  void RemoveBuilding(size_t at) {
    if (_buildings.empty()) return;
    at %= _buildings.size();
    _fields.RemoveTrackedBuilding(_buildings[at].blocker.get(), Kind(_buildings[at].kind));
    _grid.RemoveGridObject(*_buildings[at].blocker);
    _buildings.erase(_buildings.begin() + static_cast<std::ptrdiff_t>(at));
  }

 private:
  struct Building {
    size_t kind;
    std::unique_ptr<island::testing::TestGridObject> blocker;
  };

  void Relay(foundation::GridIndex cell) {
    _ways.Relay(_roadsGrid, cell, [this](foundation::GridIndex at) { return HasRoad(at); });
  }

  int _side;
  island::IsometricGrid _grid;
  RoadsGrid _roadsGrid;
  DistanceFieldManager _fields;
  const app::RoadProperties* _road = nullptr;
  std::array<const app::GridTileProperties*, KindCount> _kinds{};
  WalkWays _ways;
  std::map<std::pair<int, int>, std::unique_ptr<WalkRoad>> _roads;
  std::vector<Building> _buildings;
  int _nextId = 0;
};

}  // namespace fernwake::walkers::testing
