#pragma once
// The road editing mode of one island. While it is on, every tap changes a preview of the tapped
// cell, never the island itself; applying puts all previews onto the island at once, cancelling
// drops them. A cell's road may carry several layers (the RoadType flags): drawing a layer the cell
// lacks adds it, drawing one it has takes it away, and drawing with no type (demolition) marks the
// road for removal. Previews dropped by apply and cancel are destroyed, like reverted ones, so no
// preview tile stays on the island after the mode ends. Main thread only.

#include <cstdint>
#include <memory>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/records/building_properties_list.h"
#include "economy/state/game_state.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/isometric_grid.h"
#include "island/ports/island_tiles.h"

namespace fernwake::island {

class Island;

class RoadBuilder {
 public:
  RoadBuilder(IsometricGrid& grid, const app::BuildingPropertiesList& records, Island& island,
              app::GameEventSequenceManager& steps, const economy::GameState& gameState, IGridTileFactory& factory);
  ~RoadBuilder();
  RoadBuilder(const RoadBuilder&) = delete;
  RoadBuilder& operator=(const RoadBuilder&) = delete;

  // Starts the mode, or changes the type while it runs; None draws demolition.
  void BeginRoad(foundation::RoadType roadType);
  // One tap on a cell.
  void PlaceRoad(foundation::GridIndex index);
  void ApplyRoads();
  void CancelRoads();
  // None whenever the mode is off.
  IslandRoadPreview* GetPreviewRoad(foundation::GridIndex index) const;
  bool HasUnlockedRoadType(foundation::RoadType roadType) const;
  // 0 (logged) for a type without a record.
  int32_t GetLevelForRoadType(foundation::RoadType roadType) const;

  bool IsActive() const { return _isActive; }
  foundation::RoadType CurrentRoadType() const { return _currentRoadType; }
  bool HasChanges() const { return !_previews.empty(); }

  host::Event<bool> IsActiveChangedEvent;
  host::Event<foundation::GridIndex, IslandRoadPreview&> RoadPreviewBuiltEvent;
  host::Event<foundation::GridIndex, IslandRoadPreview&> RoadPreviewUpdatedEvent;
  host::Event<foundation::GridIndex, IslandRoadPreview&> RoadPreviewRemovedEvent;
  // (added, removed)
  host::Event<int32_t, int32_t> RoadsAppliedEvent;

 private:
  void UpdatePreview(foundation::GridIndex index, foundation::RoadType target, IslandRoad* existing,
                     IslandRoadPreview* preview);
  bool CanCarry(const app::RoadProperties& properties, foundation::GridIndex index, const IGridObject* ignore) const;
  void UpdateRoadsAround(foundation::GridIndex index);
  void DestroyPreview(std::unique_ptr<IslandRoadPreview> preview);
  void DestroyAllPreviews();
  void Stop();
  void OnRoadRemoved(IslandRoad& road);
  static void AddWithNeighbours(foundation::GridIndex index, OrderedSet<foundation::GridIndex>& cells);

  IsometricGrid& _grid;
  const app::BuildingPropertiesList& _records;
  Island& _island;
  app::GameEventSequenceManager& _steps;
  const economy::GameState& _gameState;
  IGridTileFactory& _factory;
  OrderedMap<foundation::GridIndex, std::unique_ptr<IslandRoadPreview>> _previews;
  // Cells whose preview's road left the grid while editing: that road is gone, never to be removed.
  OrderedSet<foundation::GridIndex> _goneRoads;
  host::Event<IslandRoad&, foundation::IslandId>::Handler _roadRemovedHandler;
  bool _isActive = false;
  foundation::RoadType _currentRoadType = foundation::RoadType::None;
};

}  // namespace fernwake::island
