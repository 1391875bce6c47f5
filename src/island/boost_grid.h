#pragma once
// Boost percentages per cell that buildings contribute, keyed by the contributing building's unique
// identifier. A building that boosts its surroundings places its percentage over an area; one that
// wants its own boost sums the contributions over its area, each contributor counted once. The
// island listens to BoostChangedEvent and asks the building on the changed cell to update. Not
// saved: the contributors place their boosts again when they load. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"

namespace fernwake::island {

// The boosts on one cell, by contributor.
class BoostedTile {
 public:
  using BoostMap = OrderedMap<std::string, int32_t>;

  const BoostMap& Boosts() const { return _boosts; }
  // True when the cell had no value for that building, or another one.
  bool AddBoost(const std::string& identifier, int32_t boost);
  // True when a value was removed.
  bool RemoveBoost(const std::string& identifier);

 private:
  BoostMap _boosts;
};

class BoostGrid {
 public:
  using TileMap = OrderedMap<foundation::GridIndex, BoostedTile>;

  // Places or moves one building's boost: every cell of the area holds it afterwards, and no cell
  // outside the area does. A cell keeps its tile once made, even when its last boost goes.
  void SetBoost(const std::string& identifier, foundation::GridArea area, int32_t boost);
  // Takes one building's boost off every cell.
  void RemoveBoost(const std::string& identifier);
  // The sum over the distinct contributors met in the area (in its cell order); a contributor
  // covering several cells counts once, with the value of the first cell met.
  int32_t GetBoostInArea(foundation::GridArea area);

  const TileMap& BoostedTiles() const { return _boostedTiles; }

  // (cell) raised when a cell's boost changed.
  host::Event<foundation::GridIndex> BoostChangedEvent;

 private:
  void RaiseChanged(const std::vector<foundation::GridIndex>& cells);

  TileMap _boostedTiles;
  // The contributors already counted in the running area sum; kept to reuse its storage.
  OrderedSet<std::string> _countedContributors;
};

}  // namespace fernwake::island
