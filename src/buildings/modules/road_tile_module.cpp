#include "buildings/modules/road_tile_module.h"

#include <bit>
#include <cstdint>

#include "island/base_island.h"

namespace fernwake::buildings {

RoadTileModule::RoadTileModule(const app::RoadProperties& roadProperties, bool isPreview)
    : _roadProperties(roadProperties), _isPreview(isPreview) {}

bool RoadTileModule::IsCrossing() const {
  return std::popcount(static_cast<uint32_t>(RoadType())) > 1;
}

void RoadTileModule::UpdateBuildingArea(foundation::GridArea area) {
  _areaOfEffect = area;
  UpdateTile();
}

void RoadTileModule::AddToIsland(island::BaseIsland& island) {
  _island = &island;
  UpdateTile();
}

// The walker paths of the cell are the roads grid's; nothing here outlives the island.
void RoadTileModule::RemoveFromIsland(island::BaseIsland&) { _island = nullptr; }

void RoadTileModule::UpdateTile() {
  if (!_island) return;
  const island::RoadTile tile = _island->CalculateRoadTile(_areaOfEffect, true);
  const island::RoadTile pathTile = _island->CalculateRoadTile(_areaOfEffect, false);
  const bool changed = !tile.Compare(_tile ? &*_tile : nullptr) || !pathTile.Compare(_pathTile ? &*_pathTile : nullptr);
  _tile = tile;
  _pathTile = pathTile;
  if (changed) DirectionsChangedEvent.Raise();
}

void PreviewRoadTileModule::SetPreviewRoadProperties(const app::RoadProperties* properties) {
  _previewRoadProperties = properties;
  UpdateTile();
  RoadTypeChangedEvent.Raise();
}

}  // namespace fernwake::buildings
