#pragma once
// Every object the island keeps on its grid: buildings, roads, scenery, expansion signs and chests,
// the entrance and its plaza. The island owns its tiles; a tile that leaves the grid goes to whoever
// took it off. The buildings subsystem gives the tiles their bodies (src/buildings/); the island
// only needs what is declared here.

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/grid_object.h"

namespace fernwake::island {

class BaseIsland;

class GridTile : public IGridObject {
 public:
  // Keeps the size, takes the new index, then raises the moved event with the old area (the grid
  // follows it and may refuse it by throwing).
  virtual void MoveTo(foundation::GridIndex index) = 0;
  // Stores the mirrored flag; raises the flipped event only on a change.
  virtual void Flip(bool flipped) = 0;
  virtual bool IsOnIsland() const = 0;
  // Called by the island when the grid took the tile (with the island) and when it left (none).
  virtual void SetIsland(BaseIsland* island) = 0;
  // Lets the tile look at its island again (neighbours, blocks) when it is on one.
  virtual void TryEvaluateIsland() = 0;
  // Takes the tile off its island and releases it.
  virtual void Destroy() = 0;

  // (tile) raised when a building's level rises.
  host::Event<GridTile&> UpgradedEvent;
};

}  // namespace fernwake::island
