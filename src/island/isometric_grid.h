#pragma once
// The occupancy model of one island: Size.u × Size.v cells, each with the surface its setup gives
// it, and the grid objects that cover rectangles of them. It answers where an object may stand
// (inside the grid, on surfaces it accepts, over no other object), keeps the cell table up to date
// as objects enter, leave and move, raises events for the views and the island, and writes the
// island's objects into the save. Main thread only.
//
// Invariants: a cell holds at most one object; an object's cells are exactly those of the area it
// was entered (or last moved) with, whatever its Area says by then; every entered object is listed
// under its identifier; the grid listens to the moves of every object on it and of no other.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/grid_object.h"
#include "island/island_setup.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class IsometricGrid final : public persistence::IStorable {
 public:
  // Keys of an object's entry in the grid save.
  static constexpr std::string_view GridTileIndexKey = "Index";
  static constexpr std::string_view MirroredKey = "Mirrored";
  static constexpr std::string_view BaseKeyKey = "PrefabName";
  static constexpr std::string_view GridTileKey = "GridTile";
  // The error a move onto a closed area throws from inside the object's moved event.
  static constexpr const char* IllegalMoveMessage = "GridObject moved to illegal position, Overlaps with other object!";

  using MovedEventHandler = grid_events::MovedEvent;
  using FlippedEventHandler = grid_events::FlippedEvent;
  using GridObjectAddedEventHandler = host::Event<IGridObject&>;
  using GridObjectRemovedEventHandler = host::Event<IGridObject&>;
  using GridObjectMovedEventHandler = host::Event<IGridObject&, foundation::GridArea>;
  // An empty predicate is "none".
  using Predicate = std::function<bool(const IGridObject&)>;

  // Reads the setup's island id, size and the surface of every cell. A visiting grid places
  // objects without checking surfaces.
  IsometricGrid(const IslandSetup& islandSetup, bool isVisiting);
  // Objects still on it may outlive it: their moves no longer reach it.
  ~IsometricGrid() override;
  IsometricGrid(const IsometricGrid&) = delete;
  IsometricGrid& operator=(const IsometricGrid&) = delete;

  GridObjectAddedEventHandler GridObjectAddedEvent;
  GridObjectRemovedEventHandler GridObjectRemovedEvent;
  // (object, the area it came from)
  GridObjectMovedEventHandler GridObjectMovedEvent;

  // ---- queries ----
  foundation::GridSize Size() const { return _size; }
  // Each surface present on the grid with its share of the cells that have a surface, a multiple
  // of 0.05, in the order the cells first showed it.
  const OrderedMap<foundation::SurfaceType, float>& SurfaceTypePercentages() const { return _surfaceTypePercentages; }

  bool IsWithinBounds(int32_t u, int32_t v) const { return u >= 0 && v >= 0 && u < _size.u && v < _size.v; }
  bool IsWithinBounds(foundation::GridIndex index) const { return IsWithinBounds(index.u, index.v); }
  // Every cell of the area is inside (an area without cells is).
  bool IsWithinBounds(const foundation::GridArea& area) const;

  // None outside the grid.
  foundation::SurfaceType GetSurfaceType(int32_t u, int32_t v) const;
  foundation::SurfaceType GetSurfaceType(foundation::GridIndex index) const { return GetSurfaceType(index.u, index.v); }
  // AnyTypeOfLand: whether any cell is land; any other value: whether that exact surface is present.
  bool HasSurfaceType(foundation::SurfaceType surfaceType) const;
  // Inside the grid, and the mask contains the cell's surface (a None cell only for a None mask).
  bool IsBuildable(int32_t u, int32_t v, foundation::SurfaceType surfaceType) const;
  // Inside the grid, and every cell buildable for the mask (not checked on a visiting grid) and free
  // or held by ignoreObject (which may be none).
  bool IsOpenArea(const foundation::GridArea& area, foundation::SurfaceType surfaceType,
                  const IGridObject* ignoreObject) const;

  // The object on a cell; none outside the grid.
  IGridObject* FindGridObject(int32_t u, int32_t v) const;
  IGridObject* FindGridObject(foundation::GridIndex index) const { return FindGridObject(index.u, index.v); }
  IGridObject* FindGridObject(host::Vector2Int cell) const { return FindGridObject(cell.x, cell.y); }
  // The cell is taken by truncating toward zero (not rounding down): (-0.5, 0.3) is cell (0, 0).
  IGridObject* FindGridObject(foundation::GridPoint point) const;
  // Grows whenever any cell gets another object or none: while it stays, every cell holds what it
  // held, so a reader that asks about the same cells every frame can keep its answers.
  uint64_t CellsRevision() const { return _cellsRevision; }
  IGridObject* FindGridObject(std::string_view uniqueIdentifier) const;
  // The first object, in the grid's order, for which the predicate holds; none for no predicate.
  IGridObject* FindGridObject(const Predicate& predicate) const;
  // Every object for which the predicate holds, in the grid's order; empty for no predicate.
  std::vector<IGridObject*> FindGridObjects(const Predicate& predicate) const;
  // The objects of type M for which the predicate holds (every one of them with no predicate).
  template <class M>
  std::vector<M*> FindGridObjects(const std::function<bool(const M&)>& predicate = {}) const {
    std::vector<M*> found;
    for (const auto& [id, object] : _gridObjects) {
      if (M* typed = dynamic_cast<M*>(object); typed && (!predicate || predicate(*typed))) found.push_back(typed);
    }
    return found;
  }

  // Inside the grid and occupied.
  bool ContainsGridObject(int32_t u, int32_t v) const { return FindGridObject(u, v) != nullptr; }
  bool ContainsGridObject(foundation::GridIndex index) const { return FindGridObject(index) != nullptr; }
  // Its identifier is on the grid.
  bool ContainsGridObject(const IGridObject& gridObject) const;
  // Some object's base key equals it (ordinal).
  bool ContainsGridObject(std::string_view baseKey) const;

  // The distinct objects on the area's cells, in the order the area's cells first meet them; cells
  // outside the grid are skipped.
  std::vector<IGridObject*> GetInArea(const foundation::GridArea& area) const;
  // The distinct objects on the side strips of the area (of the object's Area), for which the
  // predicate holds (every one with no predicate). Sides NE, SE, SW, NW; corners belong to none.
  std::vector<IGridObject*> GetDirectNeighbours(const IGridObject& gridObject, const Predicate& predicate = {}) const;
  std::vector<IGridObject*> GetDirectNeighbours(const foundation::GridArea& area, const Predicate& predicate = {}) const;
  // Whether an object on a side strip satisfies the predicate (required: none gives false).
  bool ContainsDirectNeighbour(const IGridObject& gridObject, const Predicate& predicate) const;
  bool ContainsDirectNeighbour(const foundation::GridArea& area, const Predicate& predicate) const;
  // The free cells of the side strips, in strip order.
  std::vector<foundation::GridIndex> GetEmptyNeighbours(const foundation::GridArea& area) const;
  // The cells of one side's strip inside the grid; any other direction than the four single sides
  // is logged and gives none.
  std::vector<foundation::GridIndex> CalcDirectNeighboursUVCN(const foundation::GridArea& area,
                                                              foundation::Direction direction) const;

  // ---- changes ----
  // Enters the object at its Area when that is inside the grid, has at least one cell and is open
  // for the object's surfaces; an object (or identifier) already on the grid is refused. Refusals
  // are logged and change nothing. Raises GridObjectAddedEvent on success.
  bool AddGridObject(IGridObject& gridObject);
  // Takes an entered object off (clearing the cells it was entered with); an object not on the
  // grid is logged. Raises GridObjectRemovedEvent on success.
  bool RemoveGridObject(IGridObject& gridObject);
  // Moving is started by the object: it changes its Area and raises its MovedEvent. A move onto a
  // closed area (or one without cells) throws std::invalid_argument from inside that raise and
  // leaves the object on its old cells.

  // One entry per object, in the grid's order, keyed by the text of its Area's index.
  persistence::StorageDictionary Serialize() const override;
  // The same entries; an object's entry in `previous` (the grid map of the last save or of the
  // load, may be none) is taken over when it holds exactly what would be written afresh.
  persistence::StorageDictionary Serialize(const persistence::SaveMap* previous) const;

 private:
  // Where an object was entered: the cells the grid clears when it leaves or moves.
  struct Placement {
    IGridObject* object;
    foundation::GridArea area;
  };

  size_t CellOf(int32_t u, int32_t v) const { return static_cast<size_t>(v) * static_cast<size_t>(_size.u) + static_cast<size_t>(u); }
  std::string Prefix() const;
  void WriteCells(const foundation::GridArea& area, Placement* placement);
  void OnGridObjectMoved(IGridObject& gridObject, foundation::GridArea fromArea);
  template <class F>
  void ForEachStripCell(const foundation::GridArea& area, F&& visit) const;

  foundation::IslandId _islandId;
  foundation::GridSize _size;
  bool _isVisiting;
  bool _containsLand = false;
  // Row by row along u: cell (u, v) is entry v × Size.u + u.
  std::vector<Placement*> _grid;
  uint64_t _cellsRevision = 0;
  std::vector<foundation::SurfaceType> _surfaceTypes;
  OrderedMap<foundation::SurfaceType, float> _surfaceTypePercentages;
  // Every object on the grid by identifier, in the order they entered (a move keeps the place).
  OrderedMap<std::string, IGridObject*> _gridObjects;
  std::unordered_map<const IGridObject*, std::unique_ptr<Placement>> _gridAreas;
  // Alive as long as the grid: the handler an object keeps after the grid is gone does nothing.
  std::shared_ptr<IsometricGrid*> _alive;
  MovedEventHandler::Handler _movedHandler;
};

}  // namespace fernwake::island
