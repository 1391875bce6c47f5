#pragma once
// Tiles waiting to be put on an island. Handling puts roads first (so buildings find their roads),
// then buildings, then the other tiles; then lets the tiles that were put evaluate the island
// (buildings, roads, others) and calls the boost hook of the buildings.

#include <functional>
#include <memory>
#include <vector>

#include "island/grid_tile.h"

namespace fernwake::island {

class GridTileInitializationQueue {
 public:
  // Takes the tile and answers the tile now on the island, or none when it was refused (the
  // callee disposes of a refused tile).
  using PutOnIsland = std::function<GridTile*(std::unique_ptr<GridTile>)>;

  void Enqueue(std::unique_ptr<GridTile> tile);
  void HandleQueue(const PutOnIsland& put);
  bool Empty() const { return _roads.empty() && _buildings.empty() && _others.empty(); }

 private:
  std::vector<std::unique_ptr<GridTile>> _roads;
  std::vector<std::unique_ptr<GridTile>> _buildings;
  std::vector<std::unique_ptr<GridTile>> _others;
};

}  // namespace fernwake::island
