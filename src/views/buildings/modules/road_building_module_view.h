#pragma once
// The missing-road icon over a park building that no road reaches. A building off its island
// (being moved) keeps whatever icon it had, so the icon does not flicker while it is carried.

#include <memory>

#include "buildings/building_state.h"
#include "buildings/modules/road_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "views/buildings/modules/building_module_watch.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class GridTileIconManager;

class RoadBuildingModuleView : public host::Behaviour {
 public:
  // Without a module nothing is shown. The building and module may be released before the view.
  void Initialize(buildings::RoadBuildingModule* module, buildings::TARNBuilding& building,
                  GridTileIconManager& iconManager);
  void ToggleBalloon();
  // Drops the handlers on the model; the view stays as it is.
  void Unsubscribe();

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  buildings::RoadBuildingModule* Module() const;

  buildings::RoadBuildingModule* _module = nullptr;
  buildings::TARNBuilding* _building = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<GridTileIconManager> _iconManager;
  BuildingModuleWatch _watch;
};

}  // namespace fernwake::views
