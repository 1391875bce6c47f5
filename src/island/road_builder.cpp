/*
 * Collects taps into at most one preview per cell and changes the island's own roads when they are
 * applied. BeginRoad sets the type, PlaceRoad works out what the tapped cell should become, and
 * UpdatePreview creates, changes or drops the entry in _previews. ApplyRoads then carries that map
 * out on the island, while CancelRoads discards it; both end the mode through Stop. Meanwhile
 * OnRoadRemoved notes roads that leave the island, so that ApplyRoads does not use a preview's
 * pointer to a road that has gone.
 */
#include "island/road_builder.h"

#include <utility>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "island/island.h"

namespace fernwake::island {

using foundation::Direction;
using foundation::GridArea;
using foundation::GridIndex;
using foundation::RoadType;

namespace {

constexpr Direction AroundDirections[] = {Direction::NE, Direction::NW, Direction::SE, Direction::SW};

}  // namespace

RoadBuilder::RoadBuilder(IsometricGrid& grid, const app::BuildingPropertiesList& records, Island& island,
                         app::GameEventSequenceManager& steps, const economy::GameState& gameState,
                         IGridTileFactory& factory)
    : _grid(grid), _records(records), _island(island), _steps(steps), _gameState(gameState), _factory(factory) {
  // Kept as a member because the destructor must unsubscribe this same handler; it captures this.
  _roadRemovedHandler = host::Event<IslandRoad&, foundation::IslandId>::Handler::Keyed(
      this, "RoadBuilder.OnRoadRemoved", [this](IslandRoad& road, foundation::IslandId) { OnRoadRemoved(road); });
  _island.RoadRemovedEvent.Subscribe(_roadRemovedHandler);
}

RoadBuilder::~RoadBuilder() {
  _island.RoadRemovedEvent.Unsubscribe(_roadRemovedHandler);
  DestroyAllPreviews();
}

void RoadBuilder::OnRoadRemoved(IslandRoad& road) {
  const GridIndex index = road.Area().Index;
  auto it = _previews.find(index);
  // The pointers are compared because only the road the preview was made over matters. A preview
  // over an empty cell holds no road and never matches.
  if (it != _previews.end() && it->second->ExistingRoad() == &road) _goneRoads.insert(index);
}

void RoadBuilder::BeginRoad(RoadType roadType) {
  if (!_isActive) {
    _isActive = true;
    // Raised only on the change from off to on, and before the type is stored, so listeners still
    // read None from CurrentRoadType.
    IsActiveChangedEvent.Raise(true);
  }
  _currentRoadType = roadType;
}

void RoadBuilder::PlaceRoad(GridIndex index) {
  if (!_grid.IsWithinBounds(index)) return;
  IslandRoad* existing = dynamic_cast<IslandRoad*>(_grid.FindGridObject(index));
  auto it = _previews.find(index);
  IslandRoadPreview* preview = it == _previews.end() ? nullptr : it->second.get();

  RoadType target = RoadType::None;
  if (_currentRoadType != RoadType::None) {
    const RoadType present = preview ? preview->PreviewRoadType() : existing ? existing->RoadType() : RoadType::None;
    // Exclusive or toggles a layer: with bits 1 present, drawing 2 gives 3, and drawing 2 again
    // gives 1. The preview's type counts before the real road's, so repeated taps build on each
    // other.
    target = static_cast<RoadType>(static_cast<int32_t>(present) ^ static_cast<int32_t>(_currentRoadType));
  }
  UpdatePreview(index, target, existing, preview);
}

// A preview is dropped when the target is None or equals the real road, since nothing would be
// left to change. So a demolition tap on a previewed cell first reverts it, and only the next one
// marks the road for removal. A target without a record, or one the cell cannot carry, leaves
// everything as it was.
void RoadBuilder::UpdatePreview(GridIndex index, RoadType target, IslandRoad* existing, IslandRoadPreview* preview) {
  if (preview) {
    if (target == RoadType::None || (existing && existing->RoadType() == target)) {
      auto it = _previews.find(index);
      std::unique_ptr<IslandRoadPreview> owned = std::move(it.value());
      _previews.erase(it);
      // Raised before the preview goes, so listeners still see it.
      RoadPreviewRemovedEvent.Raise(index, *owned);
      DestroyPreview(std::move(owned));
    } else if (const app::RoadProperties* record = _records.GetRoadProperties(target);
               record && CanCarry(*record, index, existing)) {
      preview->UpdateRoadPreviewProperties(*record);
      RoadPreviewUpdatedEvent.Raise(index, *preview);
    }
  } else if (target == RoadType::None) {
    if (existing) {
      std::unique_ptr<IslandRoadPreview> made =
          _factory.CreateRoadPreview(existing->RoadProperties(), nullptr, existing, index, _island);
      if (made) {
        IslandRoadPreview& entered = *made;
        // Stored before the event is raised, so a listener that calls GetPreviewRoad already finds
        // it.
        _previews.insert({index, std::move(made)});
        RoadPreviewBuiltEvent.Raise(index, entered);
      }
    }
  } else if (const app::RoadProperties* record = _records.GetRoadProperties(target);
             record && CanCarry(*record, index, existing)) {
    std::unique_ptr<IslandRoadPreview> made = _factory.CreateRoadPreview(*record, record, existing, index, _island);
    if (made) {
      IslandRoadPreview& entered = *made;
      _previews.insert({index, std::move(made)});
      RoadPreviewBuiltEvent.Raise(index, entered);
    }
  }
  UpdateRoadsAround(index);
}

bool RoadBuilder::CanCarry(const app::RoadProperties& properties, GridIndex index, const IGridObject* ignore) const {
  // The cell's own road is passed as the one to ignore, so that it does not block its replacement.
  return _island.IsOpenArea(GridArea(index, foundation::GridSize(1, 1)), properties.SurfaceType(), ignore);
}

void RoadBuilder::UpdateRoadsAround(GridIndex index) {
  _island.UpdateRoad(index);
  for (const Direction direction : AroundDirections) _island.UpdateRoad(index.GetNeighbour(direction));
}

void RoadBuilder::AddWithNeighbours(GridIndex index, OrderedSet<GridIndex>& cells) {
  cells.insert(index);
  for (const Direction direction : AroundDirections) cells.insert(index.GetNeighbour(direction));
}

void RoadBuilder::ApplyRoads() {
  int32_t added = 0;
  int32_t removed = 0;
  OrderedSet<GridIndex> touched;
  // Five per preview, the cell and its four neighbours, is the upper bound. Two adjacent cells
  // give 8 entries rather than 10, as the set drops repeats.
  touched.reserve(_previews.size() * 5);
  const foundation::IslandId islandId = _island.IslandId();
  for (const auto& [index, preview] : _previews) {
    // The road the preview was made over, when it is still there.
    IslandRoad* existing = _goneRoads.contains(index) ? nullptr : preview->ExistingRoad();
    const app::RoadProperties* previewed = preview->PreviewRoadProperties();
    if (!previewed) {
      if (existing) {
        _island.RemoveRoad(*existing);
        ++removed;
        _steps.LogRoadRemoved(index, islandId);
      }
    } else if (!CanCarry(*previewed, index, existing)) {
      // The cell became unavailable while editing: the old road, if any, stays.
      host::EngineLog::Warning("RoadBuilder: " + foundation::EnumExtensions::EnumName(previewed->RoadType()) +
                               " cannot be built at " + index.ToString() + "; the cell keeps what it has.");
    } else {
      // A replaced road counts on both sides: one replacement and one demolition give 1 added and
      // 2 removed.
      if (existing) {
        _island.RemoveRoad(*existing);
        ++removed;
        _steps.LogRoadRemoved(index, islandId);
      }
      if (_island.PlaceRoad(*previewed, index)) {
        ++added;
        _steps.LogRoadBuilt(index, islandId, previewed->RoadType());
      } else {
        host::EngineLog::Error("RoadBuilder: the road " + previewed->BaseKey() + " could not be placed at " +
                               index.ToString() + ".");
      }
    }
    AddWithNeighbours(index, touched);
  }
  // Must come before the roads are evaluated: the mode is still on here, so GetPreviewRoad would
  // otherwise still return the old previews.
  DestroyAllPreviews();
  for (const GridIndex cell : touched)
    if (IslandRoad* road = _island.GetRoad(cell)) road->TryEvaluateIsland();
  Stop();
  host::EngineLog::Log("[RoadBuilder] " + foundation::EnumExtensions::EnumName(islandId) + ": " + std::to_string(added) +
                       " roads built, " + std::to_string(removed) + " removed");
  RoadsAppliedEvent.Raise(added, removed);
}

void RoadBuilder::CancelRoads() {
  // Stopping first makes GetPreviewRoad return none during the evaluation below, while the map
  // still supplies the cells to refresh.
  Stop();
  OrderedSet<GridIndex> cells;
  for (const auto& [index, preview] : _previews) AddWithNeighbours(index, cells);
  for (const GridIndex cell : cells)
    if (IslandRoad* road = _island.GetRoad(cell)) road->TryEvaluateIsland();
  DestroyAllPreviews();
}

void RoadBuilder::Stop() {
  _currentRoadType = RoadType::None;
  _isActive = false;
  IsActiveChangedEvent.Raise(false);
}

void RoadBuilder::DestroyPreview(std::unique_ptr<IslandRoadPreview> preview) {
  // A preview never enters the grid: taking it off the island is all there is to it.
  if (preview) preview->RemoveFromIsland();
}

void RoadBuilder::DestroyAllPreviews() {
  // The map is emptied before any preview is destroyed, so code called back during the removal
  // finds no half-destroyed entry.
  auto previews = std::move(_previews);
  _previews.clear();
  _goneRoads.clear();
  for (auto it = previews.begin(); it != previews.end(); ++it) DestroyPreview(std::move(it.value()));
}

IslandRoadPreview* RoadBuilder::GetPreviewRoad(GridIndex index) const {
  if (!_isActive) return nullptr;
  auto it = _previews.find(index);
  return it == _previews.end() ? nullptr : it->second.get();
}

bool RoadBuilder::HasUnlockedRoadType(RoadType roadType) const {
  // The unlock level itself is enough: a type with level 5 is available at level 5.
  return _gameState.Level() >= GetLevelForRoadType(roadType);
}

int32_t RoadBuilder::GetLevelForRoadType(RoadType roadType) const {
  const app::RoadProperties* record = _records.GetRoadProperties(roadType);
  if (!record) {
    host::EngineLog::Error("Could not find properties for RoadType " + foundation::EnumExtensions::EnumName(roadType));
    return 0;
  }
  return record->UnlockLevel();
}

}  // namespace fernwake::island
