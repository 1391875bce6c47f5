#include "buildings/modules/road_tile_module.h"

#include <bit>
#include <cstdint>
#include <typeinfo>

#include "host/core/fast_cast.h"
#include "island/base_island.h"
#include "island/island.h"

namespace fernwake::buildings {

bool RoadTileModule::IsCrossing() const {
  return std::popcount(static_cast<uint32_t>(RoadType())) > 1;
}

void RoadTileModule::UpdateBuildingArea(foundation::GridArea area) {
  // Paths waiting belong to the cell they were worked out for.
  if (_spawnPlace && area.Index != _areaOfEffect.Index) LayWaitingPaths();
  _areaOfEffect = area;
  UpdateTile();
}

void RoadTileModule::AddToIsland(island::BaseIsland& island) {
  _island = &island;
  // A final class: its type tells, without a cast search for each road of a restored park.
  _batchingIsland = typeid(island) == typeid(island::Island) ? static_cast<const island::Island*>(&island) : nullptr;
  // The island's roads grid is a walkers service the island only knows as a service (asked by
  // every road of a restored park: a remembered cast).
  _islandWalkerPaths = _isPreview ? nullptr : host::FastCast<IRoadWalkerPaths>(island.RoadsGrid());
  UpdateTile();
}

void RoadTileModule::RemoveFromIsland(island::BaseIsland&) {
  // A placed road leaving its island takes its walker paths along: walkers would go on using a
  // cell with no road on it.
  if (!_isPreview && WalkerPaths() && _island) WalkerPaths()->RemovePaths(_areaOfEffect.Index);
  _spawnPlace.reset();
  _island = nullptr;
  _batchingIsland = nullptr;
  _islandWalkerPaths = nullptr;
}

void RoadTileModule::UpdateTile() {
  if (!_island) return;
  const auto [tile, pathTile] = _island->CalculateRoadTiles(_areaOfEffect);
  const bool changed = !_tile || !_pathTile || *_tile != tile || *_pathTile != pathTile;
  _tile = tile;
  _pathTile = pathTile;
  if (!changed) {
    if (_spawnPlace && !IsWaiting()) LayWaitingPaths();
    return;
  }
  UpdateRoadAgentPaths();
  DirectionsChangedEvent.Raise();
}

bool RoadTileModule::IsWaiting() const { return _owner && _batchingIsland && _batchingIsland->IsPending(*_owner); }

void RoadTileModule::UpdateRoadAgentPaths() {
  IRoadWalkerPaths* paths = WalkerPaths();
  if (_isPreview || !paths) return;
  // A road joining with its batch is evaluated again once the whole batch is on the grid, and
  // mostly finds new neighbours then: its paths wait for that, keeping the place in the spawn
  // order they would have taken now (walkers spawn on the cells in that order).
  if (IsWaiting()) {
    _spawnPlace = paths->TakeSpawnPlace();
    return;
  }
  _spawnPlace.reset();
  const foundation::GridIndex cell = _areaOfEffect.Index;
  paths->RemovePaths(cell);
  paths->AddPaths(cell, RoadType(), *_pathTile, IsCrossing());
}

void RoadTileModule::LayWaitingPaths() {
  const uint64_t place = *_spawnPlace;
  _spawnPlace.reset();
  IRoadWalkerPaths* paths = WalkerPaths();
  if (!paths || !_pathTile) return;
  const foundation::GridIndex cell = _areaOfEffect.Index;
  paths->RemovePaths(cell);
  paths->AddPathsInPlace(cell, RoadType(), *_pathTile, IsCrossing(), place);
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
