#include "buildings/zoo_entrance_extension_building.h"

#include "island/base_island.h"
#include "island/isometric_grid.h"

namespace fernwake::buildings {

island::GridTile* FindZooEntrance(island::BaseIsland& island) {
  // The first in the grid's order, found without listing every tile of the park first: each
  // extension and plaza tile asks once it is on its island.
  // The entrance is neither a road nor a park building, and joins after both: they are passed over
  // without the cross-cast, which was most of the search.
  island::IGridObject* found = island.Grid().FindGridObject([](const island::IGridObject& object) {
    if (object.AsIslandRoad() || object.AsIslandBuilding()) return false;
    const island::GridTile* tile = object.AsGridTile();
    return tile && dynamic_cast<const island::IZooEntranceBuilding*>(tile);
  });
  return found ? found->AsGridTile() : nullptr;
}

void ZooEntranceExtensionBuilding::EvaluateIsland(island::BaseIsland& island) {
  GridTile::EvaluateIsland(island);
  if (_entrance) return;
  island::GridTile* tile = FindZooEntrance(island);
  if (!tile) return;
  auto& entrance = dynamic_cast<island::IZooEntranceBuilding&>(*tile);
  _entrance = host::LifetimePtr<island::IZooEntranceBuilding>(entrance);
  _entranceTile = host::LifetimePtr<island::GridTile>(*tile, entrance.Lifetime());
  EntranceKnownEvent.Raise();
}

void ZooEntranceExtensionBuilding::OnRemovedFromIsland(island::BaseIsland& island) {
  GridTile::OnRemovedFromIsland(island);
  _entrance.reset();
  _entranceTile.reset();
}

bool ZooEntranceExtensionBuilding::OnPressDown(host::Vector2 position) {
  if (island::GridTile* entrance = EntranceTile()) return entrance->OnPressDown(position);
  return GridTile::OnPressDown(position);
}

bool ZooEntranceExtensionBuilding::OnPressed() {
  if (island::GridTile* entrance = EntranceTile()) return entrance->OnPressed();
  return GridTile::OnPressed();
}

bool ZooEntranceExtensionBuilding::OnPressUp() {
  if (island::GridTile* entrance = EntranceTile()) return entrance->OnPressUp();
  return GridTile::OnPressUp();
}

}  // namespace fernwake::buildings
