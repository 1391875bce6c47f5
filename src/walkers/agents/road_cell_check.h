#pragma once
// Whether a cell of the grid holds a road, asked by every agent for its own cell and the cell ahead
// each frame. Asking the grid reads the cell, its placement and the object (a cache miss each on a
// park of thousands of roads), and a dynamic_cast walks the class tree comparing type names. So the
// check keeps its last answer while the grid's cells are unchanged (an agent stands on one cell for
// many frames), and remembers the last class that turned out to be a road, which answers that class
// from its type alone. Main thread only, like the agents.

#include <cstdint>
#include <typeinfo>

#include "foundation/grid/grid_coordinates.h"
#include "island/grid_object.h"
#include "island/isometric_grid.h"
#include "island/ports/island_tiles.h"

namespace fernwake::walkers {

class RoadCellCheck {
 public:
  bool HoldsRoad(const island::IsometricGrid& grid, foundation::GridIndex cell) const {
    const uint64_t revision = grid.CellsRevision();
    if (_known && revision == _revision && cell == _cell) return _holdsRoad;
    _holdsRoad = IsRoad(grid.FindGridObject(cell));
    _cell = cell;
    _revision = revision;
    _known = true;
    return _holdsRoad;
  }

 private:
  bool IsRoad(const island::IGridObject* object) const {
    if (object == nullptr) return false;
    const std::type_info* type = &typeid(*object);
    if (type == _roadClass) return true;
    if (dynamic_cast<const island::IslandRoad*>(object) == nullptr) return false;
    _roadClass = type;
    return true;
  }

  mutable const std::type_info* _roadClass = nullptr;
  mutable foundation::GridIndex _cell;
  mutable uint64_t _revision = 0;
  mutable bool _known = false;
  mutable bool _holdsRoad = false;
};

}  // namespace fernwake::walkers
