#pragma once
// Makes every grid object from its balance record and save node: the class of the record chooses
// the tile class, the tile is built on the node with the shared dependencies, and its state is
// initialised before it is handed back (not yet on any island, except a road preview). Records are
// tested in a fixed order, each as "this class or one derived from it", so the plaza kinds come
// before the plaza base. A record of a class not in the map is logged and gives no tile. Holds no
// state of its own.
//
// Errors inside a tile's constructor (a stored value it cannot take) go to the caller, which keeps
// the entry as saved. Habitats come from the habitat maker the game hands in; without one a habitat
// record gives no tile (logged).

#include <memory>

#include "app/records/building_properties.h"
#include "app/records/grid_tile_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/habitat_building_maker.h"
#include "foundation/grid/grid_coordinates.h"
#include "island/ports/island_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class GridTileFactory final : public island::IGridTileFactory {
 public:
  // The dependencies (and the maker, when given) must outlive the factory and every tile it makes.
  explicit GridTileFactory(const GridTileDependencies& dependencies,
                           const IHabitatBuildingMaker* habitatMaker = nullptr)
      : _dependencies(dependencies), _habitatMaker(habitatMaker) {}

  const GridTileDependencies& Dependencies() const { return _dependencies; }

  std::unique_ptr<island::GridTile> DeserializeGridTile(persistence::StorageDictionary storage,
                                                        const app::GridTileProperties& properties,
                                                        foundation::GridIndex index,
                                                        foundation::BuildingObtainSource obtainSource) override;
  std::unique_ptr<island::IslandBuilding> DeserializeBuilding(persistence::StorageDictionary storage,
                                                              const app::TARNBuildingProperties& properties,
                                                              foundation::GridIndex index,
                                                              foundation::BuildingObtainSource obtainSource) override;
  // False and no tile when no class matches.
  bool TryDeserializeBuilding(persistence::StorageDictionary storage, const app::TARNBuildingProperties* properties,
                              foundation::GridIndex index, foundation::BuildingObtainSource obtainSource,
                              std::unique_ptr<island::IslandBuilding>& building);
  bool TryDeserializeGridTile(persistence::StorageDictionary storage, const app::GridTileProperties* properties,
                              foundation::GridIndex index, std::unique_ptr<island::GridTile>& tile);

  // Put on the island directly (never into its grid) and evaluated at once.
  std::unique_ptr<island::IslandRoadPreview> CreateRoadPreview(const app::RoadProperties& displayed,
                                                               const app::RoadProperties* previewed,
                                                               island::IslandRoad* existing,
                                                               foundation::GridIndex index,
                                                               island::BaseIsland& island) override;

 private:
  std::unique_ptr<island::IslandBuilding> MakeHabitat(persistence::StorageDictionary storage,
                                                      const app::HabitatBuildingProperties& properties,
                                                      foundation::GridIndex index,
                                                      foundation::BuildingObtainSource obtainSource) const;

  const GridTileDependencies& _dependencies;
  const IHabitatBuildingMaker* _habitatMaker;
};

}  // namespace fernwake::buildings
