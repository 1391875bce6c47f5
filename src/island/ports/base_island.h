#pragma once
// What the island's grid view reads of an island: its grid, its buildings and roads in the island's
// order, and the event of a building moved. BaseIsland (src/island/base_island.h) implements it.

#include <memory>
#include <vector>

#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "island/grid_object.h"
#include "island/isometric_grid.h"

namespace fernwake::island {

class IBaseIsland {
 public:
  virtual ~IBaseIsland() = default;

  virtual IsometricGrid& Grid() = 0;
  // By index, in the island's order.
  virtual std::vector<IGridObject*> Buildings() const = 0;
  virtual std::vector<IGridObject*> Roads() const = 0;
  // (building) raised after a building was moved to its new place.
  host::Event<IGridObject&> BuildingMovedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
