#pragma once
// The breeding center: a park building with no modules of its own. A tap in Normal opens the
// breeding overview when a road reaches it (a center that needs no road counts as connected), or
// the road module's missing-road popup; outside Normal it is the park building's tap.

#include "app/records/building_properties.h"
#include "buildings/tarn_building.h"
#include "host/core/object.h"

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

  // The view that shows the center's pins, which sets itself here when it binds; none without one
  // and once that view is destroyed. Breeding checks its state only while a view can show it.
  host::Object* BuildingView() const { return _buildingView.get(); }
  void SetBuildingView(host::Object* view) { _buildingView = view; }

 private:
  host::Ref<host::Object> _buildingView;
};

}  // namespace fernwake::buildings
