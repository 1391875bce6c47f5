#pragma once
// The island's own view of the buildings subsystem's tiles and of the factory that makes them.
// TARNBuilding, Road, RoadPreview and GridTileFactory (src/buildings/) implement these when that
// subsystem lands; until then only tests supply tiles, and no island is built in the game.

#include <memory>

#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "economy/stats/building_description.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "island/grid_tile.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

// A park building (TARNBuilding) as the island keeps it.
class IslandBuilding : public GridTile {
 public:
  using GridTile::GridTile;
  IslandBuilding* AsIslandBuilding() final { return this; }
  const IslandBuilding* AsIslandBuilding() const final { return this; }
  virtual const app::TARNBuildingProperties& BuildingProperties() const = 0;
  // How it was obtained; a restored building reads it from its own node.
  virtual foundation::BuildingObtainSource ObtainSource() const = 0;
  // Starts the timed construction, or completes it at once and waits for the finishing tap.
  virtual void StartConstructing(bool instant) = 0;
  // Finishes a starting building's construction at once.
  virtual void StartingBuildingConstructed() = 0;
  // The building's hook for boost changes.
  virtual void UpdateBoostPercentage() = 0;
};

// A road tile (Road); the statistics count it through its description.
class IslandRoad : public GridTile, public economy::IRoadTileDescription {
 public:
  using GridTile::GridTile;
  IslandRoad* AsIslandRoad() final { return this; }
  const IslandRoad* AsIslandRoad() const final { return this; }
  virtual const app::RoadProperties& RoadProperties() const = 0;
  // For a preview, the previewed type, or the removed road's type for a removal preview.
  virtual foundation::RoadType RoadType() const = 0;
};

// A road shown while roads are edited (RoadPreview): on the island, never in its grid nor saved.
class IslandRoadPreview : public IslandRoad {
 public:
  using IslandRoad::IslandRoad;
  // It stands on the island beside the road it previews, never in the grid.
  bool AddToGrid() const override { return false; }
  // The road it replaces or removes, or none.
  virtual IslandRoad* ExistingRoad() const = 0;
  virtual bool IsDestroyPreview() const = 0;
  // The record whose type the cell gets, or none for a removal preview.
  virtual const app::RoadProperties* PreviewRoadProperties() const = 0;
  foundation::RoadType PreviewRoadType() const {
    const app::RoadProperties* previewed = PreviewRoadProperties();
    return previewed ? previewed->RoadType() : foundation::RoadType::None;
  }
  // Changes the previewed type.
  virtual void UpdateRoadPreviewProperties(const app::RoadProperties& properties) = 0;
};

// Makes tiles from their save node and balance record (GridTileFactory).
class IGridTileFactory {
 public:
  virtual ~IGridTileFactory() = default;
  // A park building or another tile by the class of the record; none (logged) for a class it does
  // not know.
  virtual std::unique_ptr<GridTile> DeserializeGridTile(persistence::StorageDictionary storage,
                                                        const app::GridTileProperties& properties,
                                                        foundation::GridIndex index,
                                                        foundation::BuildingObtainSource obtainSource) = 0;
  virtual std::unique_ptr<IslandBuilding> DeserializeBuilding(persistence::StorageDictionary storage,
                                                              const app::TARNBuildingProperties& properties,
                                                              foundation::GridIndex index,
                                                              foundation::BuildingObtainSource obtainSource) = 0;
  // A road preview at the cell showing `displayed`: put on the island (never into its grid) and
  // evaluated. `previewed` is none for a removal preview; `existing` the road it stands over.
  virtual std::unique_ptr<IslandRoadPreview> CreateRoadPreview(const app::RoadProperties& displayed,
                                                               const app::RoadProperties* previewed,
                                                               IslandRoad* existing, foundation::GridIndex index,
                                                               BaseIsland& island) = 0;
};

}  // namespace fernwake::island
