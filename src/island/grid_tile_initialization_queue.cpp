#include "island/grid_tile_initialization_queue.h"

#include "island/ports/island_tiles.h"

namespace fernwake::island {

void GridTileInitializationQueue::Enqueue(std::unique_ptr<GridTile> tile) {
  if (!tile) return;
  if (dynamic_cast<IslandRoad*>(tile.get())) _roads.push_back(std::move(tile));
  else if (dynamic_cast<IslandBuilding*>(tile.get())) _buildings.push_back(std::move(tile));
  else _others.push_back(std::move(tile));
}

void GridTileInitializationQueue::HandleQueue(const PutOnIsland& put) {
  // Taken first: putting a tile may queue and handle others.
  auto roads = std::move(_roads);
  auto buildings = std::move(_buildings);
  auto others = std::move(_others);
  _roads.clear();
  _buildings.clear();
  _others.clear();
  std::vector<GridTile*> placedRoads, placedBuildings, placedOthers;
  for (auto& tile : roads)
    if (GridTile* placed = put(std::move(tile))) placedRoads.push_back(placed);
  for (auto& tile : buildings)
    if (GridTile* placed = put(std::move(tile))) placedBuildings.push_back(placed);
  for (auto& tile : others)
    if (GridTile* placed = put(std::move(tile))) placedOthers.push_back(placed);
  for (GridTile* tile : placedBuildings) tile->TryEvaluateIsland();
  for (GridTile* tile : placedRoads) tile->TryEvaluateIsland();
  for (GridTile* tile : placedOthers) tile->TryEvaluateIsland();
  for (GridTile* tile : placedBuildings) static_cast<IslandBuilding*>(tile)->UpdateBoostPercentage();
}

}  // namespace fernwake::island
