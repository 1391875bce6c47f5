#pragma once
// The base of every object that stands on an island grid: buildings, roads, scenery, expansion
// signs and chests, the entrance and its plaza. A tile owns its save node, points at its balance
// record, knows its area and whether it is drawn mirrored, and is made of small modules: it files
// each module under the roles it implements and fans island membership, presses, suspension, the
// building level and grid changes out to them in a fixed order. The island owns its tiles; a tile
// that leaves the grid goes to whoever took it off. Main thread only.

#include <memory>
#include <memory_resource>
#include <string>
#include <type_traits>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/core/fast_cast.h"
#include "host/core/inline_room.h"
#include "host/math/vector.h"
#include "island/building_module_interfaces.h"
#include "island/grid_object.h"
#include "island/island_building_module.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class IsometricGrid;

class GridTile : public IGridObject {
 public:
  static constexpr std::string_view MirroredKey = "Mirrored";
  static constexpr std::string_view UniqueIdentifierKey = "UniqueIdentifier";

  // Reads the identifier and the mirrored flag from the node. A node without an identifier gets a
  // new one written into it at once, so the tile keeps it until its next save and a second load
  // of the same node finds the same one; cranes and deliveries are booked under it.
  GridTile(persistence::StorageDictionary storage, const app::GridTileProperties& properties,
           foundation::GridIndex index);
  // Stops listening to its island's grid. Modules are the subclass's and already gone.
  ~GridTile() override;
  GridTile(const GridTile&) = delete;
  GridTile* AsGridTile() final { return this; }
  const GridTile* AsGridTile() const final { return this; }
  GridTile& operator=(const GridTile&) = delete;

  // ---- the grid object ----
  foundation::IslandId IslandId() const override { return _islandModule.IslandId(); }
  foundation::GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return _isFlipped; }
  foundation::SurfaceType SurfaceType() const override { return _properties.SurfaceType(); }
  const std::string& UniqueIdentifier() const override { return _uniqueIdentifier; }
  const std::string& BaseKey() const override { return _properties.BaseKey(); }
  grid_events::MovedEvent& MovedEvent() override { return _movedEvent; }
  grid_events::FlippedEvent& FlippedEvent() override { return _flippedEvent; }
  // Writes "Mirrored" and "UniqueIdentifier" into the tile's own node and answers it; subclasses
  // call it first and add their keys and module nodes.
  persistence::StorageDictionary Serialize() const override;
  std::string ToString() const override { return BaseKey(); }

  const app::GridTileProperties& Properties() const { return _properties; }
  // Virtual for test tiles that stand on a bare grid.
  virtual bool IsOnIsland() const { return _islandModule.IsOnIsland(); }
  // None while on no island.
  BaseIsland* Island() const { return _islandModule.Island(); }
  IslandBuildingModule& IslandModule() { return _islandModule; }

  // ---- modules ----
  // Files the module under every role it implements, in the fixed role order (island, input,
  // suspension, suspendable, area, level, upgrade). A module with no role is filed nowhere. The
  // tile does not own its modules: they must outlive it or be released with it.
  template <class M>
  void AddModule(M& module) {
    if constexpr (std::is_polymorphic_v<M>) {
      FileModule(ModuleAs<IBuildingIslandModule>(module), ModuleAs<IBuildingInputModule>(module),
                 ModuleAs<IBuildingSuspensionModule>(module), ModuleAs<IBuildingSuspendableModule>(module),
                 ModuleAs<IBuildingAreaModule>(module), ModuleAs<IBuildingLevelModule>(module),
                 ModuleAs<IBuildingUpgradeModule>(module));
    }
  }
  // The module's role `I`, as dynamic_cast finds it; known from the type alone when the module
  // has it as a public base or is of a final class (the object is then exactly M): each failed
  // cross-cast walks the class tree, seven of them for each module of every tile a park loads.
  // Otherwise a remembered cast: every road files a module of the same open class.
  template <class I, class M>
  static I* ModuleAs(M& module) {
    if constexpr (std::is_convertible_v<M*, I*>) return &module;
    else if constexpr (std::is_final_v<M>) return nullptr;
    else return host::FastCast<I>(&module);
  }
  // Inserts before the first module of a strictly greater priority: equal priorities keep their
  // filing order.
  void AddInputModule(IBuildingInputModule& module);
  IBuildingUpgradeModule* BuildingUpgradeModule() const { return _upgradeModule; }

  // ---- island membership ----
  // Leaves its current island first. Then its island modules join, the tile enters the grid and it
  // listens to the grid when it has area modules. False when the grid refused it: the island
  // modules are told it left again and the tile is on no island.
  bool AddToIsland(BaseIsland& island);
  // Nothing when on no island.
  void RemoveFromIsland();
  // EvaluateIsland with its island when it is on one. Virtual for test tiles on a bare grid.
  virtual void TryEvaluateIsland();
  virtual void EvaluateIsland(BaseIsland& island);

  // ---- state ----
  // Pushes suspension and the level once after construction; the factory calls it.
  virtual void InitializeState();
  // True while any suspension module says so; the island module does while on no island.
  virtual bool IsSuspended() const;
  // Pushes the current suspension to every suspendable module, changed or not.
  void UpdateSuspensionStatus();
  void UpdateBuildingLevel(int32_t level);
  // The record allows it, the tile is on an island and no suspension module objects.
  bool CanMove() const;
  // Whether it enters the grid when it joins an island.
  virtual bool AddToGrid() const { return true; }

  // ---- presses: the input modules in priority order, the first that handles it wins ----
  virtual bool OnPressDown(host::Vector2 position);
  virtual bool OnPressUp();
  virtual bool OnPressed();
  virtual bool OnLongPressed();
  virtual bool OnDrag(host::Vector2 position);

  // ---- place ----
  // Same footprint at the index; the area modules learn it, then MovedEvent (with the old area)
  // lets the grid follow. A grid that refuses the move throws from that raise: the tile then takes
  // its old area back (and tells its area modules) before the error goes on.
  void MoveTo(foundation::GridIndex index);
  // Stores a changed value and raises FlippedEvent; an equal one does nothing.
  void Flip(bool flipped);

  // Leaves its island, then releases. Virtual for test tiles on a bare grid.
  virtual void Destroy();
  virtual void Release() {}

  // (tile) raised after the upgrade module reached a new level.
  host::Event<GridTile&> UpgradedEvent;
  // Raised after every push of the suspension to the modules (a state or a module changed).
  host::Event<> SuspensionStatusUpdatedEvent;

 protected:
  // For a tile that saves no identifier: it reads none and writes none into its node, and draws a
  // new one just as a tile whose node has none, so the identifiers drawn after it stay the same.
  struct UnsavedIdentifier {};
  GridTile(persistence::StorageDictionary storage, const app::GridTileProperties& properties,
           foundation::GridIndex index, UnsavedIdentifier);

  persistence::StorageDictionary& Storage() { return _storage; }
  const persistence::StorageDictionary& Storage() const { return _storage; }
  virtual void OnRemovedFromIsland(BaseIsland& island);
  virtual void OnMoved();

 private:
  GridTile(persistence::StorageDictionary storage, const app::GridTileProperties& properties,
           foundation::GridIndex index, bool savesIdentifier);
  void FileModule(IBuildingIslandModule* island, IBuildingInputModule* input, IBuildingSuspensionModule* suspension,
                  IBuildingSuspendableModule* suspendable, IBuildingAreaModule* area, IBuildingLevelModule* level,
                  IBuildingUpgradeModule* upgrade);
  template <class F>
  bool Dispatch(F&& press);
  void OnBuildingUpgraded(int32_t level);
  void TrySubscribeToGrid();
  void UnsubscribeFromGrid(BaseIsland& island);
  void OnGridAreasUpdated(const foundation::GridArea* areas, size_t count);
  void Unsubscribe(IsometricGrid& grid);
  // Another object was added or removed.
  void OnGridObjectChanged(IGridObject& gridObject);
  void OnGridObjectMoved(IGridObject& gridObject, foundation::GridArea oldArea);

  persistence::StorageDictionary _storage;
  IslandBuildingModule _islandModule;
  // A role's modules. A tile files a handful under each role, so the first four live in the tile
  // itself rather than in a block of their own: a park's restore files tens of thousands.
  template <class T>
  struct ModuleList {
    host::InlineRoom<4 * sizeof(T*), alignof(T*)> room;
    std::pmr::vector<T*> list{&room};
  };
  ModuleList<IBuildingIslandModule> _islandModules;
  ModuleList<IBuildingInputModule> _inputModules;
  ModuleList<IBuildingSuspensionModule> _suspensionModules;
  ModuleList<IBuildingSuspendableModule> _suspendableModules;
  ModuleList<IBuildingAreaModule> _areaModules;
  ModuleList<IBuildingLevelModule> _levelModules;
  // The grid it listens to, while it does.
  IsometricGrid* _subscribedGrid = nullptr;
  bool _isFlipped = false;
  const app::GridTileProperties& _properties;
  std::string _uniqueIdentifier;
  foundation::GridArea _area;
  IBuildingUpgradeModule* _upgradeModule = nullptr;
  grid_events::MovedEvent _movedEvent;
  grid_events::FlippedEvent _flippedEvent;
};

}  // namespace fernwake::island
