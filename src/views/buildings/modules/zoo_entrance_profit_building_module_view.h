#pragma once
// The park entrance's collect icons: nothing without stacks, a partial icon that fills with the
// stacks from the first one, and the full collect button once the timer is full. Both collect
// through the module's CollectProfit, the entrance's only way to be collected.

#include <memory>

#include "buildings/modules/zoo_entrance_profit_building_module.h"
#include "views/buildings/modules/profit_building_module_view.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::buildings {
class ZooEntranceBuilding;
}

namespace fernwake::views {

class ZooEntranceProfitBuildingModuleView final : public ProfitBuildingModuleView {
 public:
  // The entrance owns the module and may go before the view.
  void Initialize(buildings::ZooEntranceBuilding& entrance, OverlayManager* overlayManager,
                  GridTileIconManager& iconManager, ui::PlingManager* plingManager);

  bool IsShowingPartialIcon() const { return _partialShown; }

 protected:
  void SetProfitIcon() override;
  void RemoveProfitIcon() override;

 private:
  buildings::ZooEntranceProfitBuildingModule* EntranceModule() const;
  // Each icon's action: the view may be gone by the time the icon is tapped.
  GridTileIconAction CollectAction();

  bool _partialShown = false;
};

}  // namespace fernwake::views
