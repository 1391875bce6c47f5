#include "island/isometric_grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "persistence/storage/grid_storage.h"

namespace fernwake::island {

using foundation::Direction;
using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridPoint;
using foundation::GridSize;
using foundation::SurfaceType;
namespace EnumExtensions = foundation::EnumExtensions;

IsometricGrid::IsometricGrid(const IslandSetup& islandSetup, bool isVisiting)
    : _islandId(islandSetup.IslandId()),
      _size(GridSize(islandSetup.Size())),
      _isVisiting(isVisiting),
      _alive(std::make_shared<IsometricGrid*>(this)) {
  // Every object on the grid holds a copy of this handler: a key short enough to sit in the
  // string's own room spares each copy an allocation (a park enters thousands of objects).
  _movedHandler = MovedEventHandler::Handler::Keyed(
      this, "Grid.OnMoved",
      [alive = std::weak_ptr<IsometricGrid*>(_alive)](IGridObject& gridObject, GridArea fromArea) {
        if (const auto grid = alive.lock()) (*grid)->OnGridObjectMoved(gridObject, fromArea);
      });
  const size_t cells = static_cast<size_t>(std::max(_size.u, 0)) * static_cast<size_t>(std::max(_size.v, 0));
  _grid.assign(cells, nullptr);
  _surfaceTypes.assign(cells, SurfaceType::None);
  int64_t total = 0;
  // The cells of each surface in the order the surfaces are first met. An island has a handful of
  // surfaces in long runs: a short list with the last one at hand, not a map lookup per cell (a
  // park-sized grid has 65,536 of them, and every island load builds one).
  std::vector<std::pair<SurfaceType, int64_t>> counts;
  size_t last = 0;
  for (int32_t u = 0; u < _size.u; ++u) {
    for (int32_t v = 0; v < _size.v; ++v) {
      const SurfaceType surface = islandSetup(u, v);
      _surfaceTypes[CellOf(u, v)] = surface;
      if (surface == SurfaceType::None) continue;
      ++total;
      if (last >= counts.size() || counts[last].first != surface) {
        last = 0;
        while (last < counts.size() && counts[last].first != surface) ++last;
        if (last == counts.size()) {
          counts.emplace_back(surface, 0);
          if (EnumExtensions::Contains(SurfaceType::AnyTypeOfLand, surface)) _containsLand = true;
        }
      }
      ++counts[last].second;
    }
  }
  for (const auto& [surface, count] : counts) {
    // Multiples of 0.05, rounded to the nearest with ties to even.
    const double steps = std::nearbyint(static_cast<double>(count) / static_cast<double>(total) / 0.05);
    _surfaceTypePercentages.insert({surface, static_cast<float>(steps * 0.05)});
  }
}

IsometricGrid::~IsometricGrid() = default;

std::string IsometricGrid::Prefix() const { return "[" + EnumExtensions::EnumName(_islandId) + "] "; }

bool IsometricGrid::IsWithinBounds(const GridArea& area) const {
  if (!area.HasCells()) return true;
  return area.TopU() >= 0 && area.TopV() >= 0 && area.Index.u < _size.u && area.Index.v < _size.v;
}

SurfaceType IsometricGrid::GetSurfaceType(int32_t u, int32_t v) const {
  if (!IsWithinBounds(u, v)) return SurfaceType::None;
  return _surfaceTypes[CellOf(u, v)];
}

bool IsometricGrid::HasSurfaceType(SurfaceType surfaceType) const {
  if (surfaceType == SurfaceType::AnyTypeOfLand) return _containsLand;
  return _surfaceTypePercentages.find(surfaceType) != _surfaceTypePercentages.end();
}

bool IsometricGrid::IsBuildable(int32_t u, int32_t v, SurfaceType surfaceType) const {
  return IsWithinBounds(u, v) && EnumExtensions::Contains(surfaceType, _surfaceTypes[CellOf(u, v)]);
}

bool IsometricGrid::IsOpenArea(const GridArea& area, SurfaceType surfaceType, const IGridObject* ignoreObject) const {
  if (!IsWithinBounds(area)) return false;
  if (!area.HasCells()) return true;
  const auto topU = static_cast<int32_t>(area.TopU()), topV = static_cast<int32_t>(area.TopV());
  for (int32_t v = topV; v <= area.Index.v; ++v) {
    for (int32_t u = topU; u <= area.Index.u; ++u) {
      const size_t cell = CellOf(u, v);
      if (!_isVisiting && !EnumExtensions::Contains(surfaceType, _surfaceTypes[cell])) return false;
      const Placement* held = _grid[cell];
      if (held && held->object != ignoreObject) return false;
    }
  }
  return true;
}

IGridObject* IsometricGrid::FindGridObject(int32_t u, int32_t v) const {
  if (!IsWithinBounds(u, v)) return nullptr;
  const Placement* held = _grid[CellOf(u, v)];
  return held ? held->object : nullptr;
}

IGridObject* IsometricGrid::FindGridObject(GridPoint point) const {
  return FindGridObject(foundation::grid_detail::TruncateToCell(point.U),
                        foundation::grid_detail::TruncateToCell(point.V));
}

IGridObject* IsometricGrid::FindGridObject(std::string_view uniqueIdentifier) const {
  const auto found = _gridObjects.find(std::string(uniqueIdentifier));
  return found == _gridObjects.end() ? nullptr : found->second;
}

IGridObject* IsometricGrid::FindGridObject(const Predicate& predicate) const {
  if (!predicate) return nullptr;
  for (const auto& [id, object] : _gridObjects) {
    if (predicate(*object)) return object;
  }
  return nullptr;
}

std::vector<IGridObject*> IsometricGrid::FindGridObjects(const Predicate& predicate) const {
  std::vector<IGridObject*> found;
  if (!predicate) return found;
  for (const auto& [id, object] : _gridObjects) {
    if (predicate(*object)) found.push_back(object);
  }
  return found;
}

bool IsometricGrid::ContainsGridObject(const IGridObject& gridObject) const {
  return _gridObjects.find(gridObject.UniqueIdentifier()) != _gridObjects.end();
}

bool IsometricGrid::ContainsGridObject(std::string_view baseKey) const {
  for (const auto& [id, object] : _gridObjects) {
    if (object->BaseKey() == baseKey) return true;
  }
  return false;
}

std::vector<IGridObject*> IsometricGrid::GetInArea(const GridArea& area) const {
  std::vector<IGridObject*> found;
  if (!area.HasCells()) return found;
  // The part of the area inside the grid; cells outside are skipped.
  const int64_t firstU = std::max<int64_t>(area.TopU(), 0), firstV = std::max<int64_t>(area.TopV(), 0);
  const int64_t lastU = std::min<int64_t>(area.Index.u, int64_t{_size.u} - 1);
  const int64_t lastV = std::min<int64_t>(area.Index.v, int64_t{_size.v} - 1);
  for (int64_t v = firstV; v <= lastV; ++v) {
    for (int64_t u = firstU; u <= lastU; ++u) {
      const Placement* held = _grid[CellOf(static_cast<int32_t>(u), static_cast<int32_t>(v))];
      if (!held) continue;
      // An object covers a rectangle, so the cells meet it first at the smallest corner of its
      // overlap with the searched cells: listing it there and only there lists each object once.
      if (u == std::max(held->area.TopU(), firstU) && v == std::max(held->area.TopV(), firstV)) {
        found.push_back(held->object);
      }
    }
  }
  return found;
}

std::vector<GridIndex> IsometricGrid::CalcDirectNeighboursUVCN(const GridArea& area, Direction direction) const {
  std::vector<GridIndex> cells;
  const int64_t topU = area.TopU(), topV = area.TopV();
  auto add = [&](int64_t u, int64_t v) {
    if (u >= 0 && v >= 0 && u < _size.u && v < _size.v) cells.emplace_back(static_cast<int32_t>(u), static_cast<int32_t>(v));
  };
  // Only the part of a strip inside the grid is walked, so a huge area costs no more than the grid.
  auto clampU = [&](int64_t x) { return std::clamp<int64_t>(x, -1, _size.u); };
  auto clampV = [&](int64_t x) { return std::clamp<int64_t>(x, -1, _size.v); };
  switch (direction) {
    case Direction::NE:
      for (int64_t u = clampU(topU); u <= clampU(area.Index.u); ++u) add(u, topV - 1);
      break;
    case Direction::SE:
      for (int64_t v = clampV(topV); v <= clampV(area.Index.v); ++v) add(int64_t{area.Index.u} + 1, v);
      break;
    case Direction::SW:
      for (int64_t u = clampU(topU); u <= clampU(area.Index.u); ++u) add(u, int64_t{area.Index.v} + 1);
      break;
    case Direction::NW:
      for (int64_t v = clampV(topV); v <= clampV(area.Index.v); ++v) add(topU - 1, v);
      break;
    default:
      host::EngineLog::Error("Direction '" + EnumExtensions::EnumName(direction) + "' cannot be used to " +
                             "CalcDirectNeighboursUVCN!");
      break;
  }
  return cells;
}

template <class F>
void IsometricGrid::ForEachStripCell(const GridArea& area, F&& visit) const {
  // The cells CalcDirectNeighboursUVCN lists for NE, SE, SW and NW, in its order, walked without
  // making the lists: the island looks for the neighbours of every tile it loads.
  const auto clampU = [&](int64_t x) { return std::clamp<int64_t>(x, -1, _size.u); };
  const auto clampV = [&](int64_t x) { return std::clamp<int64_t>(x, -1, _size.v); };
  const auto at = [&](int64_t u, int64_t v) {
    if (u < 0 || v < 0 || u >= _size.u || v >= _size.v) return true;
    return static_cast<bool>(visit(GridIndex(static_cast<int32_t>(u), static_cast<int32_t>(v))));
  };
  for (const Direction side : {Direction::NE, Direction::SE, Direction::SW, Direction::NW}) {
    // Read at each side's start, as each side's list was made.
    const int64_t topU = area.TopU(), topV = area.TopV();
    const int64_t lastU = clampU(area.Index.u), lastV = clampV(area.Index.v);
    const int64_t rightU = int64_t{area.Index.u} + 1, belowV = int64_t{area.Index.v} + 1;
    switch (side) {
      case Direction::NE:
        for (int64_t u = clampU(topU); u <= lastU; ++u)
          if (!at(u, topV - 1)) return;
        break;
      case Direction::SE:
        for (int64_t v = clampV(topV); v <= lastV; ++v)
          if (!at(rightU, v)) return;
        break;
      case Direction::SW:
        for (int64_t u = clampU(topU); u <= lastU; ++u)
          if (!at(u, belowV)) return;
        break;
      default:  // NW
        for (int64_t v = clampV(topV); v <= lastV; ++v)
          if (!at(topU - 1, v)) return;
        break;
    }
  }
}

std::vector<IGridObject*> IsometricGrid::GetDirectNeighbours(const IGridObject& gridObject,
                                                            const Predicate& predicate) const {
  return GetDirectNeighbours(gridObject.Area(), predicate);
}

std::vector<IGridObject*> IsometricGrid::GetDirectNeighbours(const GridArea& area, const Predicate& predicate) const {
  std::vector<IGridObject*> found;
  ForEachStripCell(area, [&](GridIndex cell) {
    IGridObject* object = FindGridObject(cell);
    if (object && (!predicate || predicate(*object)) && std::find(found.begin(), found.end(), object) == found.end()) {
      found.push_back(object);
    }
    return true;
  });
  return found;
}

bool IsometricGrid::ContainsDirectNeighbour(const IGridObject& gridObject, const Predicate& predicate) const {
  return ContainsDirectNeighbour(gridObject.Area(), predicate);
}

bool IsometricGrid::ContainsDirectNeighbour(const GridArea& area, const Predicate& predicate) const {
  if (!predicate) return false;
  bool contains = false;
  ForEachStripCell(area, [&](GridIndex cell) {
    IGridObject* object = FindGridObject(cell);
    contains = object && predicate(*object);
    return !contains;
  });
  return contains;
}

std::vector<GridIndex> IsometricGrid::GetEmptyNeighbours(const GridArea& area) const {
  std::vector<GridIndex> empty;
  ForEachStripCell(area, [&](GridIndex cell) {
    if (!FindGridObject(cell)) empty.push_back(cell);
    return true;
  });
  return empty;
}

void IsometricGrid::WriteCells(const GridArea& area, Placement* placement) {
  if (!area.HasCells()) return;
  ++_cellsRevision;
  const auto topU = static_cast<int32_t>(area.TopU()), topV = static_cast<int32_t>(area.TopV());
  for (int32_t v = topV; v <= area.Index.v; ++v) {
    for (int32_t u = topU; u <= area.Index.u; ++u) _grid[CellOf(u, v)] = placement;
  }
}

bool IsometricGrid::AddGridObject(IGridObject& gridObject) {
  if (_gridAreas.find(&gridObject) != _gridAreas.end()) {
    host::EngineLog::Error(Prefix() + "GridObject '" + gridObject.ToString() + "' is already on the grid.");
    return false;
  }
  if (_gridObjects.find(gridObject.UniqueIdentifier()) != _gridObjects.end()) {
    host::EngineLog::Error(Prefix() + "GridObject '" + gridObject.ToString() + "' has the identifier '" +
                           gridObject.UniqueIdentifier() + "' of another object on the grid.");
    return false;
  }
  const GridArea area = gridObject.Area();
  // An area without cells would hold nothing and could share its save key with a placed object.
  if (!area.HasCells() || !IsWithinBounds(area)) {
    host::EngineLog::Error(Prefix() + "GridObject's '" + gridObject.ToString() + "' Area " + area.ToString() +
                           " is out of bounds.");
    return false;
  }
  if (!IsOpenArea(area, gridObject.SurfaceType(), nullptr)) {
    host::EngineLog::Error(Prefix() + "GridObject's '" + gridObject.ToString() + "' Area " + area.ToString() +
                           " overlaps with existing object or is placed in a non-buildable area.");
    return false;
  }
  auto placement = std::make_unique<Placement>(Placement{&gridObject, area});
  WriteCells(area, placement.get());
  _gridObjects.insert({gridObject.UniqueIdentifier(), &gridObject});
  _gridAreas.emplace(&gridObject, std::move(placement));
  gridObject.MovedEvent().Subscribe(_movedHandler);
  GridObjectAddedEvent.Raise(gridObject);
  return true;
}

bool IsometricGrid::RemoveGridObject(IGridObject& gridObject) {
  const auto found = _gridAreas.find(&gridObject);
  if (found == _gridAreas.end()) {
    host::EngineLog::Error(Prefix() + "Grid does not contain " + gridObject.ToString() + " at " +
                           gridObject.Area().ToString() + ".");
    return false;
  }
  gridObject.MovedEvent().Unsubscribe(_movedHandler);
  WriteCells(found->second->area, nullptr);
  _gridAreas.erase(found);
  EraseKeepingOrder(_gridObjects, gridObject.UniqueIdentifier());
  GridObjectRemovedEvent.Raise(gridObject);
  return true;
}

void IsometricGrid::OnGridObjectMoved(IGridObject& gridObject, GridArea fromArea) {
  const auto found = _gridAreas.find(&gridObject);
  if (found == _gridAreas.end()) return;
  const GridArea area = gridObject.Area();
  // Its own cells do not block it, so a move onto cells it already covers is allowed.
  if (!area.HasCells() || !IsOpenArea(area, gridObject.SurfaceType(), &gridObject)) {
    throw std::invalid_argument(IllegalMoveMessage);
  }
  Placement& placement = *found->second;
  WriteCells(placement.area, nullptr);
  placement.area = area;
  WriteCells(area, &placement);
  // The object keeps its place in the grid's order and its subscription: it never left.
  GridObjectMovedEvent.Raise(gridObject, fromArea);
}

namespace {

// Whether two nodes hold the same keys in the same order, equal plain values and the very same
// child maps, lists and arrays: they write the same bytes, and no one can tell them apart.
bool HoldsTheSame(const persistence::SaveMap& a, const persistence::SaveMap& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    const persistence::SaveValue& u = x->second;
    const persistence::SaveValue& w = y->second;
    if (x->first != y->first || u.Kind() != w.Kind()) return false;
    const bool container = u.Kind() == persistence::SaveKind::Map || u.Kind() == persistence::SaveKind::List ||
                           u.Kind() == persistence::SaveKind::Array;
    if (container ? u.AsMap() != w.AsMap() || u.AsList() != w.AsList() || u.AsArray() != w.AsArray() : !(u == w)) {
      return false;
    }
  }
  return true;
}

// Whether a saved entry is exactly the one the grid would write for these values: its four keys in
// order, the cell as "U" then "V" ints, and the object's own node: the same map or, when the object
// built its node afresh for this save (no one else holds it, as a road's), one that holds the same.
bool IsWrittenEntry(const persistence::SaveMap& entry, GridIndex index, bool mirrored, std::string_view baseKey,
                    const persistence::SaveValue::MapPtr& node) {
  if (entry.size() != 4) return false;
  const auto& [indexKey, indexValue] = *entry.nth(0);
  const auto& [mirroredKey, mirroredValue] = *entry.nth(1);
  const auto& [baseKeyKey, baseKeyValue] = *entry.nth(2);
  const auto& [nodeKey, nodeValue] = *entry.nth(3);
  if (indexKey != IsometricGrid::GridTileIndexKey || mirroredKey != IsometricGrid::MirroredKey ||
      baseKeyKey != IsometricGrid::BaseKeyKey || nodeKey != IsometricGrid::GridTileKey) {
    return false;
  }
  const persistence::SaveMap* cell = indexValue.AsMap();
  if (!cell || cell->size() != 2) return false;
  const auto& [uKey, uValue] = *cell->nth(0);
  const auto& [vKey, vValue] = *cell->nth(1);
  const int32_t* u = uValue.If<int32_t>();
  const int32_t* v = vValue.If<int32_t>();
  if (uKey != GridIndex::UKey || vKey != GridIndex::VKey || !u || !v || *u != index.u || *v != index.v) return false;
  const bool* flipped = mirroredValue.If<bool>();
  if (!flipped || *flipped != mirrored || !baseKeyValue.Is<std::string>() || baseKeyValue.TextView() != baseKey) {
    return false;
  }
  const persistence::SaveMap* saved = nodeValue.AsMap();
  return saved && (saved == node.get() || (node.use_count() == 1 && HoldsTheSame(*saved, *node)));
}

}  // namespace

persistence::StorageDictionary IsometricGrid::Serialize() const { return Serialize(nullptr); }

persistence::StorageDictionary IsometricGrid::Serialize(const persistence::SaveMap* previous) const {
  persistence::StorageDictionary grid;
  grid.InternalDictionary()->reserve(_gridObjects.size());
  for (const auto& [id, object] : _gridObjects) {
    const GridIndex index = object->Area().Index;
    // The object writes its node on every save, whether or not its entry is taken over.
    persistence::StorageDictionary node = object->Serialize();
    std::string key = index.ToString();
    if (previous) {
      // Most objects are as they were at the last save: their entries (and cell records) are kept
      // instead of being built again. Anything else, edited or damaged, is written afresh.
      const auto found = previous->find(key);
      if (found != previous->end()) {
        const persistence::SaveValue::MapPtr* kept = found->second.MapHandle();
        if (kept && IsWrittenEntry(**kept, index, object->IsFlipped(), object->BaseKey(), node.InternalDictionary())) {
          grid.Set(key, persistence::StorageDictionary(*kept));
          continue;
        }
      }
    }
    persistence::StorageDictionary entry(persistence::SaveMap::MakeShared(4));
    entry.Set(GridTileIndexKey, persistence::SerializeGridIndex(index));
    entry.Set(MirroredKey, object->IsFlipped());
    entry.Set(BaseKeyKey, object->BaseKey());
    entry.Set(GridTileKey, node);
    grid.Set(key, entry);
  }
  return grid;
}

}  // namespace fernwake::island
