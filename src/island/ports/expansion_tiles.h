#pragma once
// What land expansions need of the buildings subsystem's tiles: the scenery that covers locked
// land, the buy sign and the treasure chest placed on a buyable block, the builder that places
// those two, and the chest's reward draw. Scenery, ExpansionSign, ExpansionChest and
// BuildingBuilder (src/buildings/) implement these when they land; until then only tests supply
// them, and an island without a builder places no sign or chest.

#include <memory>

#include "app/currency/currency.h"
#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "island/grid_object.h"
#include "island/grid_tile.h"

namespace fernwake::island {

class IslandScenery : public GridTile {
 public:
  using GridTile::GridTile;
  using GridTile::Destroy;
  // Stores the delay for its view, takes the tile off the island and releases it.
  virtual void Destroy(float delay) = 0;
};

// Destroy takes it off the island and releases it.
class IslandExpansionSign : public GridTile {
 public:
  using GridTile::GridTile;
};

// TryEvaluateIsland lets the chest find its block again, when it is on an island.
class IslandExpansionChest : public GridTile {
 public:
  using GridTile::GridTile;
};

// The builder as far as the island calls it.
class IBuildingBuilder {
 public:
  virtual ~IBuildingBuilder() = default;
  // Builds the tile of that record with its largest cell at the index (obtain source Initial);
  // true and the tile when it was placed.
  virtual bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                                       bool flipped, IGridObject*& tile) = 0;
};

// The chest's reward: one currency drawn by weight from the record's enabled options.
class IExpansionChestRewards {
 public:
  virtual ~IExpansionChestRewards() = default;
  virtual app::Currency GenerateReward(const app::ExpansionChestProperties& properties) = 0;
};

}  // namespace fernwake::island
