#pragma once
// The breeding center: a park building with no modules of its own. A tap in Normal opens the
// breeding overview when a road reaches it (a center that needs no road counts as connected), or
// the road module's missing-road popup; outside Normal it is the park building's tap.

#include "app/records/building_properties.h"
#include "buildings/tarn_building.h"

namespace fernwake::buildings {

class BreedingCenterBuilding final : public TARNBuilding {
 public:
  // The dependencies must outlive the building.
  BreedingCenterBuilding(persistence::StorageDictionary storage,
                         const app::BreedingCenterBuildingProperties& properties,
                         const GridTileDependencies& dependencies, foundation::GridIndex index,
                         foundation::BuildingObtainSource obtainSource)
      : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource) {}

  bool OnPressed() override;
  // The view's pin: the same as a tap.
  bool OnBreedingPinPressed() { return OnPressed(); }
};

}  // namespace fernwake::buildings
