#pragma once
// A tile of the park entrance beside the entrance itself: it has no modules and passes taps on to
// the entrance, so the whole gate answers like one building. It finds the entrance on its island
// when the island is evaluated (raising EntranceKnownEvent, so a view made earlier can follow the
// entrance's style) and forgets it when it leaves the island. Saved with the tile's keys only.

#include "app/records/grid_tile_properties.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "island/grid_tile.h"
#include "island/ports/building_models.h"

namespace fernwake::buildings {

class ZooEntranceExtensionBuilding final : public island::GridTile {
 public:
  ZooEntranceExtensionBuilding(persistence::StorageDictionary storage,
                               const app::ZooEntranceExtensionBuildingProperties& properties,
                               foundation::GridIndex index)
      : GridTile(std::move(storage), properties, index) {}

  // None until found, and once the entrance is gone.
  island::IZooEntranceBuilding* ZooEntranceBuilding() const { return _entrance.get(); }

  void EvaluateIsland(island::BaseIsland& island) override;
  // The entrance's own handling while it is known; the tile's (no modules: nothing) otherwise.
  bool OnPressDown(host::Vector2 position) override;
  bool OnPressed() override;
  bool OnPressUp() override;

  host::Event<> EntranceKnownEvent;

 protected:
  void OnRemovedFromIsland(island::BaseIsland& island) override;

 private:
  island::GridTile* EntranceTile() const { return _entranceTile.get(); }

  host::LifetimePtr<island::IZooEntranceBuilding> _entrance;
  host::LifetimePtr<island::GridTile> _entranceTile;
};

// The park entrance on the island's grid, as tile and entrance; none when it has none.
island::GridTile* FindZooEntrance(island::BaseIsland& island);

}  // namespace fernwake::buildings
