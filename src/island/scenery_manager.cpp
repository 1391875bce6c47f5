#include "island/scenery_manager.h"

#include <algorithm>
#include <vector>

namespace fernwake::island {

using foundation::GridIndex;

namespace {

// The object as a scenery piece, or none. Roads and park buildings are other kinds of tile: told
// apart by their own answers, without the cross-cast that walking every cell of the blocks paid
// for each of them.
const IslandScenery* AsScenery(const IGridObject* object) {
  if (!object || object->AsIslandRoad() || object->AsIslandBuilding()) return nullptr;
  return dynamic_cast<const IslandScenery*>(object);
}
IslandScenery* AsScenery(IGridObject* object) {
  return const_cast<IslandScenery*>(AsScenery(static_cast<const IGridObject*>(object)));
}

// An index in [0, count) from a number in [0, 1).
size_t Pick(const std::function<float()>& random, size_t count) {
  const auto at = static_cast<size_t>(static_cast<double>(random()) * static_cast<double>(count));
  return std::min(at, count - 1);
}

void AddScenery(const ExpansionBlock& block, IsometricGrid& grid, IBuildingBuilder& builder,
                const app::BuildingPropertiesList& buildings, const std::function<float()>& random) {
  if (block.SceneryAmount() < 1) return;
  std::vector<GridIndex> cells = block.AvailableIndices();
  for (size_t i = cells.size(); i > 1; --i) std::swap(cells[i - 1], cells[Pick(random, i)]);
  int64_t placed = 0;
  int64_t free = 0;
  for (const GridIndex cell : cells) {
    const IGridObject* object = grid.FindGridObject(cell);
    if (!object) ++free;
    else if (AsScenery(object)) ++placed;
  }
  std::vector<const app::SceneryProperties*> records;
  for (const GridIndex cell : cells) {
    if (placed >= block.SceneryAmount() || free <= 0) break;
    records.clear();
    if (!buildings.TryGetSceneryProperties(grid.GetSurfaceType(cell), records) || records.empty()) continue;
    const app::SceneryProperties& record = *records[Pick(random, records.size())];
    // Rolled before building, so the builder places the tile as it will stay.
    const bool flipped = record.CanMirror() && random() >= 0.5f;
    IGridObject* tile = nullptr;
    if (!builder.TryBuildSpecialGridTile(record, cell, flipped, tile)) continue;
    ++placed;
    free -= record.Size().Magnitude();
  }
}

}  // namespace

void SceneryManager::PlaceScenery(IsometricGrid& grid, IBuildingBuilder& builder, const ExpansionManager& expansions,
                                  const app::BuildingPropertiesList& buildings, const std::function<float()>& random) {
  for (ExpansionBlock* block : expansions.AllExpansionBlocks()) {
    if (block->State() != ExpansionBlockUnlockState::Unlocked) {
      AddScenery(*block, grid, builder, buildings, random);
      continue;
    }
    std::vector<IslandScenery*> scenery;
    for (const GridIndex cell : block->AvailableIndices())
      if (auto* tile = AsScenery(grid.FindGridObject(cell));
          tile && std::find(scenery.begin(), scenery.end(), tile) == scenery.end())
        scenery.push_back(tile);
    for (IslandScenery* tile : scenery) tile->Destroy();
  }
}

}  // namespace fernwake::island
