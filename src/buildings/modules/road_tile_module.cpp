#include "buildings/modules/road_tile_module.h"

#include <bit>
#include <cstdint>

#include "host/core/fast_cast.h"
#include "island/base_island.h"

namespace fernwake::buildings {

bool RoadTileModule::IsCrossing() const {
  return std::popcount(static_cast<uint32_t>(RoadType())) > 1;
}

void RoadTileModule::UpdateBuildingArea(foundation::GridArea area) {
  _areaOfEffect = area;
  UpdateTile();
}

void RoadTileModule::AddToIsland(island::BaseIsland& island) {
  _island = &island;
  // The island's roads grid is a walkers service the island only knows as a service (asked by
  // every road of a restored park: a remembered cast).
  _islandWalkerPaths = _isPreview ? nullptr : host::FastCast<IRoadWalkerPaths>(island.RoadsGrid());
  UpdateTile();
}

void RoadTileModule::RemoveFromIsland(island::BaseIsland&) {
  // A placed road leaving its island takes its walker paths along: walkers would go on using a
  // cell with no road on it.
  if (!_isPreview && WalkerPaths() && _island) WalkerPaths()->RemovePaths(_areaOfEffect.Index);
  _island = nullptr;
  _islandWalkerPaths = nullptr;
}

void RoadTileModule::UpdateTile() {
  if (!_island) return;
  const island::RoadTile tile = _island->CalculateRoadTile(_areaOfEffect, true);
  const island::RoadTile pathTile = _island->CalculateRoadTile(_areaOfEffect, false);
  const bool changed = !_tile || !_pathTile || *_tile != tile || *_pathTile != pathTile;
  _tile = tile;
  _pathTile = pathTile;
  if (!changed) return;
  UpdateRoadAgentPaths();
  DirectionsChangedEvent.Raise();
}

void RoadTileModule::UpdateRoadAgentPaths() {
  IRoadWalkerPaths* paths = WalkerPaths();
  if (_isPreview || !paths) return;
  const foundation::GridIndex cell = _areaOfEffect.Index;
  paths->RemovePaths(cell);
  paths->AddPaths(cell, RoadType(), *_pathTile, IsCrossing());
}

foundation::RoadType PreviewRoadTileModule::RoadType() const {
  return _previewRoadProperties ? _previewRoadProperties->RoadType() : RoadTileModule::RoadType();
}

foundation::RoadType PreviewRoadTileModule::InteractionMask() const {
  return _previewRoadProperties ? _previewRoadProperties->InteractionMask() : RoadTileModule::InteractionMask();
}

foundation::RoadType PreviewRoadTileModule::PreviewRoadType() const {
  return _previewRoadProperties ? _previewRoadProperties->RoadType() : foundation::RoadType::None;
}

void PreviewRoadTileModule::SetPreviewRoadProperties(const app::RoadProperties* previewRoadProperties) {
  _previewRoadProperties = previewRoadProperties;
  UpdateTile();
  RoadTypeChangedEvent.Raise();
}

}  // namespace fernwake::buildings
