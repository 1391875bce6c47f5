#pragma once
// The sign that sells an expansion block. It looks its block up again on every evaluation; a press
// opens the block's purchase. Saved with the tile keys only.

#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/expansions/expansion_block.h"
#include "island/ports/expansion_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class ExpansionSign final : public island::IslandExpansionSign {
 public:
  // The record must outlive the tile.
  ExpansionSign(persistence::StorageDictionary storage, const app::ExpansionSignProperties& properties,
                foundation::GridIndex index)
      : IslandExpansionSign(std::move(storage), properties, index) {}

  // None before its first evaluation on an island.
  island::ExpansionBlock* ExpansionBlock() const { return _expansionBlock; }

  void EvaluateIsland(island::BaseIsland& island) override;
  // The block's purchase when the block is known; the press is taken either way.
  bool OnPressed() override;

  // (block, none off a block) after every evaluation.
  host::Event<island::ExpansionBlock*> ExpansionBlockChangedEvent;

 protected:
  void OnRemovedFromIsland(island::BaseIsland& island) override;

 private:
  island::ExpansionBlock* _expansionBlock = nullptr;
};

}  // namespace fernwake::buildings
