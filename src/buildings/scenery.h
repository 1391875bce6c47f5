#pragma once
// A piece of scenery on locked land. It is cleared when its block unlocks: it leaves the island at
// once, and its view staggers the disappearance by the delay it was given.

#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "island/ports/expansion_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class Scenery final : public island::IslandScenery {
 public:
  // The record must outlive the tile.
  Scenery(persistence::StorageDictionary storage, const app::SceneryProperties& properties, foundation::GridIndex index)
      : IslandScenery(std::move(storage), properties, index) {}

  using IslandScenery::Destroy;
  // Keeps the delay for the view, then leaves the island and releases.
  void Destroy(float delay) override {
    _removeDelay = delay;
    Destroy();
  }
  // Seconds the view waits before it removes the piece.
  float RemoveDelay() const { return _removeDelay; }

 private:
  float _removeDelay = 0;
};

}  // namespace fernwake::buildings
