#pragma once
// The grid-tile factory's way to a habitat: builds HabitatBuilding through its Create, which
// answers none (logged) when the species lacks its animal or card record. Holds no state.

#include "buildings/habitat_building_maker.h"

namespace fernwake::habitats {

class HabitatBuildingMaker final : public buildings::IHabitatBuildingMaker {
 public:
  std::unique_ptr<buildings::TARNBuilding> MakeHabitat(persistence::StorageDictionary storage,
                                                       const app::HabitatBuildingProperties& properties,
                                                       const buildings::GridTileDependencies& dependencies,
                                                       foundation::GridIndex index,
                                                       foundation::BuildingObtainSource obtainSource) const override;
};

}  // namespace fernwake::habitats
