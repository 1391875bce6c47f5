#pragma once
// Tiles waiting to join their island, in the order that lets each find what it needs: handling
// adds the roads first (so buildings find their roads), then the buildings, then the other tiles;
// then, with every tile on the grid, lets the buildings, the roads and the others evaluate the
// island, and has the buildings take up their boosts. One per island. A tile of the batch being
// handled is pending until the batch's evaluations begin: it will be evaluated then, so nothing
// needs to evaluate it earlier.

#include <memory>
#include <unordered_set>
#include <vector>

#include "island/grid_tile.h"

namespace fernwake::island {

class BaseIsland;

class GridTileInitializationQueue {
 public:
  explicit GridTileInitializationQueue(BaseIsland& island) : _island(island) {}

  // A park building, a road (previews included) or any other tile; the queue holds it until it
  // is handled.
  void Enqueue(std::unique_ptr<GridTile> tile);
  // Hands every queued tile to the island (which disposes of those its grid refuses) and empties
  // the lists; nothing when they are empty.
  void HandleQueue();
  bool Empty() const { return _roads.empty() && _buildings.empty() && _others.empty(); }
  // On the island and waiting for its batch's evaluation.
  bool IsPending(const GridTile& tile) const { return _pending.count(&tile) != 0; }

 private:
  BaseIsland& _island;
  std::vector<std::unique_ptr<GridTile>> _roads;
  std::vector<std::unique_ptr<GridTile>> _buildings;
  std::vector<std::unique_ptr<GridTile>> _others;
  std::unordered_set<const GridTile*> _pending;
};

}  // namespace fernwake::island
