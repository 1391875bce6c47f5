/*
 * Keeps the island pointer and the grid entry in step, raising the suspension event only after
 * both have changed.
 */
#include "island/island_building_module.h"

#include "island/base_island.h"
#include "island/grid_tile.h"

namespace fernwake::island {

bool IslandBuildingModule::AddToIsland(BaseIsland& island) {
  // Set before the grid call, so code that runs during the insertion already finds the tile's
  // island.
  _island = &island;
  if (_gridObject.AddToGrid() && !island.Grid().AddGridObject(_gridObject)) {
    _island = nullptr;
    return false;
  }
  _suspensionChanged.Raise();
  return true;
}

void IslandBuildingModule::RemoveFromIsland() {
  if (!_island) return;
  if (_gridObject.AddToGrid()) _island->Grid().RemoveGridObject(_gridObject);
  _island = nullptr;
  _suspensionChanged.Raise();
}

foundation::IslandId IslandBuildingModule::IslandId() const {
  return _island ? _island->IslandId() : foundation::IslandId::None;
}

}  // namespace fernwake::island
