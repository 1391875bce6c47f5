#pragma once
// The no-power icon over a facility whose limited stock no longer pays for a stack. Its tap acts as
// a tap on the building, whose modules decide (normally the building popup).

#include <memory>

#include "buildings/building_state.h"
#include "buildings/modules/power_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "views/buildings/modules/building_module_watch.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class GridTileIconManager;

class PowerModuleView : public host::Behaviour {
 public:
  // Without a module nothing is shown. The building owns the module and may go before the view.
  void Initialize(buildings::PowerModule* module, buildings::TARNBuilding& building, GridTileIconManager& iconManager);
  void UpdateNoPowerIcon();
  void Unsubscribe();

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  bool Alive() const { return !_lifetime.expired() && _module != nullptr; }

  buildings::PowerModule* _module = nullptr;
  buildings::TARNBuilding* _building = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<GridTileIconManager> _iconManager;
  host::EventSubscription<> _powerSubscription;
  BuildingModuleWatch _watch;
};

}  // namespace fernwake::views
