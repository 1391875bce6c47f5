#include "island/base_island.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/core/log.h"

namespace fernwake::island {

using foundation::GridIndex;

BaseIsland::BaseIsland(const IslandSetup& setup) : _setup(setup), _grid(setup, false) {}

BaseIsland::~BaseIsland() {
  // The grid goes with its tiles: nothing is told of tiles leaving it, and each tile's
  // unsubscription finds an empty list instead of searching thousands of handlers.
  _grid.GridObjectAddedEvent.Clear();
  _grid.GridObjectRemovedEvent.Clear();
  _grid.GridObjectMovedEvent.Clear();
  _roads.clear();
  _buildings.clear();
}

void BaseIsland::CreateWalkerServices(IIslandServicesFactory* factory, persistence::StorageDictionary walkerManagerStorage,
                                      const app::WalkerPropertiesList& walkers) {
  if (!factory) return;
  _roadsGrid = factory->CreateRoadsGrid(*this);
  _roadAgentManager = factory->CreateRoadAgentManager(*this);
  _distanceFields = factory->CreateDistanceFieldManager(*this);
  _walkerManager = factory->CreateWalkerManager(std::move(walkerManagerStorage), *this, walkers);
  _walkerSpawners = factory->CreateWalkerSpawnerManager(*this);
  _walkerSituations = factory->CreateWalkerSituationDirector(*this);
}

std::vector<IGridObject*> BaseIsland::Buildings() const {
  std::vector<IGridObject*> all;
  all.reserve(_buildings.size());
  for (const auto& tile : _buildings) all.push_back(tile.get());
  return all;
}

std::vector<IGridObject*> BaseIsland::Roads() const {
  std::vector<IGridObject*> all;
  all.reserve(_roads.size());
  for (const auto& tile : _roads) all.push_back(tile.get());
  return all;
}

GridTile* BaseIsland::GetBuilding(int32_t position) const {
  return position >= 0 && position < BuildingCount() ? _buildings[static_cast<size_t>(position)].get() : nullptr;
}

IslandRoad* BaseIsland::GetRoad(int32_t position) const {
  return position >= 0 && position < RoadCount() ? _roads[static_cast<size_t>(position)]->AsIslandRoad()
                                                 : nullptr;
}

IslandRoad* BaseIsland::GetRoad(GridIndex index) const {
  IGridObject* object = _grid.FindGridObject(index);
  return object ? object->AsIslandRoad() : nullptr;
}

IslandRoad* BaseIsland::TryFindRoad(foundation::GridPoint point) const {
  const GridIndex cell(foundation::grid_detail::FloorToCell(point.U), foundation::grid_detail::FloorToCell(point.V));
  for (const auto& road : _roads)
    if (road->Area().Index == cell) return road->AsIslandRoad();
  return nullptr;
}

bool BaseIsland::IsOpenArea(const foundation::GridArea& area, foundation::SurfaceType surfaceType,
                            const IGridObject* ignoreObject) const {
  return _grid.IsOpenArea(area, surfaceType, ignoreObject);
}

RoadTile BaseIsland::CalculateRoadTile(const foundation::GridArea& area, bool withPreview) const {
  const RoadTiles tiles = CalculateRoadTiles(area);
  return withPreview ? tiles.withPreview : tiles.withoutPreview;
}

BaseIsland::RoadTiles BaseIsland::CalculateRoadTiles(const foundation::GridArea& area) const {
  using foundation::Direction;
  using foundation::RoadType;
  // In RoadTile's order: NE, SW, SE, NW.
  constexpr std::array<Direction, 4> directions{Direction::NE, Direction::SW, Direction::SE, Direction::NW};
  std::array<RoadType, 4> shown{};
  std::array<RoadType, 4> laid{};
  for (size_t i = 0; i < directions.size(); ++i) {
    const GridIndex cell = area.Index.GetNeighbour(directions[i]);
    const IslandRoad* road = GetRoad(cell);
    laid[i] = road ? road->RoadType() : RoadType::None;
    const IslandRoadPreview* preview = GetPreviewRoad(cell);
    shown[i] = preview ? preview->RoadType() : laid[i];
  }
  return {RoadTile(shown[0], shown[1], shown[2], shown[3]), RoadTile(laid[0], laid[1], laid[2], laid[3])};
}

bool BaseIsland::HasBuilding(std::string_view baseKey) const {
  return std::any_of(_buildings.begin(), _buildings.end(), [&](const auto& tile) {
    return tile->AsIslandBuilding() && tile->BaseKey() == baseKey;
  });
}

GridTile* BaseIsland::PutOnIsland(std::unique_ptr<GridTile> tile, std::unique_ptr<GridTile>& refused) {
  if (!tile) return nullptr;
  GridTile& placed = *tile;
  auto& list = tile->AsIslandRoad() ? _roads : _buildings;
  // In the list before the grid's added event, so its handlers find the tile there.
  list.push_back(std::move(tile));
  if (placed.AddToIsland(*this)) return &placed;
  // Looked up again: the island modules that were told may have listed other tiles meanwhile.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &placed; });
  refused = std::move(*it);
  list.erase(it);
  return nullptr;
}

GridTile* BaseIsland::AddQueuedTile(std::unique_ptr<GridTile> tile) {
  std::unique_ptr<GridTile> refused;
  if (GridTile* added = PutOnIsland(std::move(tile), refused)) return added;
  if (refused)
    host::EngineLog::Error("The grid refused " + refused->BaseKey() + " at " + refused->Area().ToString() +
                           "; the tile is released.");
  return nullptr;
}

std::unique_ptr<GridTile> BaseIsland::DetachFromList(GridTile& tile) {
  for (auto* list : {&_buildings, &_roads}) {
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& entry) { return entry.get() == &tile; });
    if (it == list->end()) continue;
    std::unique_ptr<GridTile> owned = std::move(*it);
    list->erase(it);
    return owned;
  }
  return nullptr;
}

std::unique_ptr<GridTile> BaseIsland::TakeGridTile(GridTile& tile) {
  // Leaving takes it off the grid, whose removed handlers may detach it.
  if (tile.Island() == this) tile.RemoveFromIsland();
  if (auto it = _detached.find(&tile); it != _detached.end()) {
    std::unique_ptr<GridTile> owned = std::move(it->second);
    _detached.erase(it);
    return owned;
  }
  return DetachFromList(tile);
}

}  // namespace fernwake::island
