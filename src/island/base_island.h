#pragma once
// What every island holds: its setup, its occupancy grid and the tiles on it, in two lists in the
// order they were added (roads, and every other tile), with the events of tiles coming and going.
// The island owns its tiles: a tile enters its list only when the grid accepts it, and a tile taken
// off the grid goes to whoever took it (TakeGridTile). Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/core/fast_cast.h"
#include "island/camera/island_camera_operator.h"
#include "island/grid_tile.h"
#include "island/island_setup.h"
#include "island/isometric_grid.h"
#include "island/ports/base_island.h"
#include "island/ports/island_life.h"
#include "island/ports/island_services.h"
#include "island/ports/island_tiles.h"
#include "island/road_tile.h"

namespace fernwake::island {

class BaseIsland : public IBaseIsland {
 public:
  explicit BaseIsland(const IslandSetup& setup);
  ~BaseIsland() override;
  BaseIsland(const BaseIsland&) = delete;
  BaseIsland& operator=(const BaseIsland&) = delete;

  const IslandSetup& Setup() const { return _setup; }
  foundation::IslandId IslandId() const { return _setup.IslandId(); }
  IsometricGrid& Grid() override { return _grid; }
  const IsometricGrid& Grid() const { return _grid; }
  std::vector<IGridObject*> Buildings() const override;
  std::vector<IGridObject*> Roads() const override;
  int32_t BuildingCount() const { return static_cast<int32_t>(_buildings.size()); }
  int32_t RoadCount() const { return static_cast<int32_t>(_roads.size()); }

  // None outside the list.
  GridTile* GetBuilding(int32_t position) const;
  IslandRoad* GetRoad(int32_t position) const;
  // The grid object at the cell when it is a road.
  IslandRoad* GetRoad(foundation::GridIndex index) const;
  // The first road of the list whose index is the point's cell (both coordinates rounded down).
  IslandRoad* TryFindRoad(foundation::GridPoint point) const;

  bool IsWithinBounds(const foundation::GridArea& area) const { return _grid.IsWithinBounds(area); }
  virtual bool IsOpenArea(const foundation::GridArea& area, foundation::SurfaceType surfaceType,
                          const IGridObject* ignoreObject) const;
  // The road preview shown at a cell while roads are edited, or none.
  virtual IslandRoadPreview* GetPreviewRoad(foundation::GridIndex index) const = 0;
  // The road types next to the area's index towards NE, SW, SE and NW; with `withPreview` a preview
  // shown at a neighbour counts instead of the road under it.
  RoadTile CalculateRoadTile(const foundation::GridArea& area, bool withPreview) const;
  // Both of those tiles from one look at each neighbour: a road cell draws the one and lays its
  // walker paths along the other on every update.
  struct RoadTiles {
    RoadTile withPreview;
    RoadTile withoutPreview;
  };
  RoadTiles CalculateRoadTiles(const foundation::GridArea& area) const;

  bool HasBuilding(std::string_view baseKey) const;
  bool HasBuilding(const app::TARNBuildingProperties& properties) const { return HasBuilding(properties.BaseKey()); }
  template <class T>
  std::vector<T*> FindBuildingsOfType() const {
    std::vector<T*> found;
    for (const auto& tile : _buildings)
      if (auto* typed = OfType<T>(*tile)) found.push_back(typed);
    return found;
  }
  template <class T>
  bool GetBuildingOfType(T*& building) const {
    building = nullptr;
    for (const auto& tile : _buildings)
      if ((building = OfType<T>(*tile))) return true;
    return false;
  }
  template <class T>
  bool HasBuildingOfType() const {
    T* ignored = nullptr;
    return GetBuildingOfType(ignored);
  }
  template <class T>
  bool GetGridObjectOfType(std::string_view uniqueIdentifier, T*& gridObject) const {
    gridObject = host::FastCast<T>(_grid.FindGridObject(uniqueIdentifier));
    return gridObject != nullptr;
  }

  // The island's visitor quests; none until the walkers subsystem brings them, so no quest runs
  // and nothing unlocks with them.
  virtual IVisitorQuestManager* VisitorQuestManager() const { return nullptr; }

  // The walkers' services of the island; none until built.
  IIslandService* RoadsGrid() const { return _roadsGrid.get(); }
  IIslandService* RoadAgentManager() const { return _roadAgentManager.get(); }
  IIslandDistanceFields* DistanceFieldManager() const { return _distanceFields.get(); }
  IIslandWalkerManager* WalkerManager() const { return _walkerManager.get(); }
  IIslandWalkerSpawners* WalkerSpawnerManager() const { return _walkerSpawners.get(); }
  IIslandWalkerSituations* WalkerSituationDirector() const { return _walkerSituations.get(); }

  // The camera requests of this island; its camera view follows them.
  IslandCameraOperator& CameraOperator() { return _cameraOperator; }

  // Takes a tile of this island off the grid and hands it over (the removed handlers run first);
  // none when the island does not hold it.
  std::unique_ptr<GridTile> TakeGridTile(GridTile& tile);

  // (road, island id)
  host::Event<IslandRoad&, foundation::IslandId> RoadAddedEvent;
  host::Event<IslandRoad&, foundation::IslandId> RoadRemovedEvent;
  // (added count, removed count)
  host::Event<int32_t, int32_t> RoadsAppliedEvent;
  // A bought or stored building was placed.
  host::Event<IslandBuilding&, foundation::IslandId> BuildingAddedEvent;
  host::Event<IslandBuilding&, foundation::IslandId> BuildingRemovedEvent;

 private:
  // The tile as a T, or none. A final T is the tile's own type or nothing, which its type tells
  // without the failing cross-casts that a search over a park's thousands of tiles paid for each.
  template <class T>
  static T* OfType(GridTile& tile) {
    if constexpr (std::is_final_v<T>) {
      if (typeid(tile) != typeid(T)) return nullptr;
    }
    // Asked of every building by the finds above (services made over a restored park ask them
    // all): a remembered cast.
    return host::FastCast<T>(&tile);
  }

 protected:
  friend class GridTileInitializationQueue;

  // Lists the tile and adds it to this island (it enters the grid); a tile the grid refuses leaves
  // the list again and is handed back through `refused`, off any island.
  GridTile* PutOnIsland(std::unique_ptr<GridTile> tile, std::unique_ptr<GridTile>& refused);
  // A queued tile joins the island; answers it, or none when the grid refused it: by default the
  // refused tile is logged and released.
  virtual GridTile* AddQueuedTile(std::unique_ptr<GridTile> tile);
  // The list entry of a tile the grid has just let go: moved out of its list. Tiles taken off by
  // someone else than TakeGridTile are kept until the island goes, so nobody holds a dead one.
  std::unique_ptr<GridTile> DetachFromList(GridTile& tile);

  // Asks the factory (none: no service) for the walkers' services, right after the grid and before
  // any tile; once, by the island's constructor. The walker manager reads and writes its node.
  void CreateWalkerServices(IIslandServicesFactory* factory, persistence::StorageDictionary walkerManagerStorage,
                            const app::WalkerPropertiesList& walkers);

  const IslandSetup& _setup;
  IsometricGrid _grid;
  // After the grid and before the tiles: the tiles' roads write into the roads grid, and the fields
  // follow the grid from their construction on.
  std::unique_ptr<IIslandService> _roadsGrid;
  std::unique_ptr<IIslandService> _roadAgentManager;
  std::unique_ptr<IIslandDistanceFields> _distanceFields;
  std::unique_ptr<IIslandWalkerManager> _walkerManager;
  // They own the walkers, which the road agent manager lists: they go before it.
  std::unique_ptr<IIslandWalkerSpawners> _walkerSpawners;
  std::unique_ptr<IIslandWalkerSituations> _walkerSituations;
  std::vector<std::unique_ptr<GridTile>> _buildings;
  std::vector<std::unique_ptr<GridTile>> _roads;
  std::unordered_map<const GridTile*, std::unique_ptr<GridTile>> _detached;
  IslandCameraOperator _cameraOperator;
};

}  // namespace fernwake::island
