/*
 * Sorts queued tiles by kind, then drains them in one pass that hands ownership to the island and
 * keeps raw pointers to the tiles it accepted. Evaluation runs over those pointers only after the
 * whole batch has been offered to the grid.
 */
#include "island/grid_tile_initialization_queue.h"

#include "island/base_island.h"
#include "island/ports/island_tiles.h"

namespace fernwake::island {

void GridTileInitializationQueue::Enqueue(std::unique_ptr<GridTile> tile) {
  if (!tile) return;
  // HandleQueue casts the accepted tiles of this list to IslandBuilding, so nothing that fails
  // this test may enter it.
  if (tile->AsIslandBuilding()) _buildings.push_back(std::move(tile));
  else if (tile->AsIslandRoad()) _roads.push_back(std::move(tile));
  else _others.push_back(std::move(tile));
}

void GridTileInitializationQueue::HandleQueue() {
  // Taken first: a tile joining its island may queue and handle others.
  auto roads = std::move(_roads);
  auto buildings = std::move(_buildings);
  auto others = std::move(_others);
  _roads.clear();
  _buildings.clear();
  _others.clear();
  std::vector<GridTile*> addedRoads, addedBuildings, addedOthers;
  addedRoads.reserve(roads.size());
  addedBuildings.reserve(buildings.size());
  addedOthers.reserve(others.size());
  // A restore hands over the whole park at once: the set is grown once, not rehashed as it fills.
  _pending.reserve(_pending.size() + roads.size() + buildings.size() + others.size());
  const auto add = [this](std::vector<std::unique_ptr<GridTile>>& tiles, std::vector<GridTile*>& added) {
    for (auto& tile : tiles) {
      // Taken before the move empties the pointer. A refused tile may already be destroyed when
      // its key is erased, so the key serves as an address only.
      const GridTile* key = tile.get();
      _pending.insert(key);
      if (GridTile* placed = _island.AddQueuedTile(std::move(tile))) added.push_back(placed);
      else _pending.erase(key);
    }
  };
  add(roads, addedRoads);
  add(buildings, addedBuildings);
  add(others, addedOthers);
  // Erased one by one, not cleared: in a nested HandleQueue the outer batch's tiles must stay
  // pending.
  for (const auto* list : {&addedRoads, &addedBuildings, &addedOthers})
    for (const GridTile* tile : *list) _pending.erase(tile);
  for (GridTile* tile : addedBuildings) tile->TryEvaluateIsland();
  for (GridTile* tile : addedRoads) tile->TryEvaluateIsland();
  for (GridTile* tile : addedOthers) tile->TryEvaluateIsland();
  for (GridTile* tile : addedBuildings) static_cast<IslandBuilding*>(tile)->UpdateBoostPercentage();
}

}  // namespace fernwake::island
