#pragma once
// How the grid-tile factory makes a habitat: the habitat kind composes the animal modules, which
// live in the habitats library above this one, so the factory asks this port and the habitats
// library implements it (HabitatBuildingMaker). The game hands the maker to the factory; a factory
// without one makes no habitat, and the island keeps such an entry as saved.

#include <memory>

#include "app/records/building_properties.h"
#include "buildings/grid_tile_dependencies.h"
#include "foundation/grid/grid_coordinates.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

class TARNBuilding;

class IHabitatBuildingMaker {
 public:
  virtual ~IHabitatBuildingMaker() = default;
  // The habitat of the record on the node, its state not yet initialised; none (logged) when the
  // habitat cannot be built, for instance when its species has no animal or card record.
  virtual std::unique_ptr<TARNBuilding> MakeHabitat(persistence::StorageDictionary storage,
                                                    const app::HabitatBuildingProperties& properties,
                                                    const GridTileDependencies& dependencies,
                                                    foundation::GridIndex index,
                                                    foundation::BuildingObtainSource obtainSource) const = 0;
};

}  // namespace fernwake::buildings
