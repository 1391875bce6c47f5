#pragma once
// The no-employees icon over a facility in Normal that no lounge staffs. It has no tap of its own.

#include <memory>

#include "buildings/building_state.h"
#include "buildings/modules/employees_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "views/buildings/modules/building_module_watch.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class GridTileIconManager;

class EmployeesBuildingModuleView : public host::Behaviour {
 public:
  // Without a module nothing is shown. The building owns the module and may go before the view.
  void Initialize(buildings::EmployeesBuildingModule* module, buildings::TARNBuilding& building,
                  GridTileIconManager& iconManager);
  void ToggleBalloon();
  void Unsubscribe();

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  buildings::EmployeesBuildingModule* _module = nullptr;
  buildings::TARNBuilding* _building = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<GridTileIconManager> _iconManager;
  BuildingModuleWatch _watch;
};

}  // namespace fernwake::views
