/*
 * Forwards a habitat request to HabitatBuilding::Create, moving the storage in and giving the
 * caller ownership of the result as a TARNBuilding pointer, which callers must test for null.
 */
#include "habitats/habitat_building_maker.h"

#include <utility>

#include "habitats/habitat_building.h"

namespace fernwake::habitats {

std::unique_ptr<buildings::TARNBuilding> HabitatBuildingMaker::MakeHabitat(
    persistence::StorageDictionary storage, const app::HabitatBuildingProperties& properties,
    const buildings::GridTileDependencies& dependencies, foundation::GridIndex index,
    foundation::BuildingObtainSource obtainSource) const {
  return HabitatBuilding::Create(std::move(storage), properties, dependencies, index, obtainSource);
}

}  // namespace fernwake::habitats
