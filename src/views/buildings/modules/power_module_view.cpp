/*
 * Shows the NoPower icon while a Normal building with Limited power has less stock than one cost.
 * The power event and the building watch both end in UpdateNoPowerIcon, which reads everything
 * again, so their order does not matter.
 */
#include "views/buildings/modules/power_module_view.h"

#include "buildings/tarn_building.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

void PowerModuleView::Initialize(buildings::PowerModule* module, buildings::TARNBuilding& building,
                                 GridTileIconManager& iconManager) {
  Unsubscribe();
  _module = module;
  _building = &building;
  _lifetime = building.Lifetime();
  _iconManager = &iconManager;
  if (module == nullptr) return;
  _powerSubscription = host::EventSubscription<>::WhileAlive(_lifetime, module->PowerChangedEvent,
                                                             [this] { UpdateNoPowerIcon(); });
  _watch.Watch(_lifetime, module->SuspensionChangedEvent(), building, [this] { UpdateNoPowerIcon(); });
  UpdateNoPowerIcon();
}

void PowerModuleView::UpdateNoPowerIcon() {
  GridTileIconManager* icons = _iconManager.get();
  if (!Alive() || icons == nullptr) return;
  // The comparison is strict: at a cost of 5, a stock of 5 shows no icon and a stock of 4 does.
  const bool noPower = _building->State() == buildings::BuildingState::Normal &&
                       _module->PowerType() == foundation::BuildingPowerType::Limited &&
                       _module->CurrentPower() < _module->PowerCost();
  if (!noPower) {
    icons->RemoveIcon(GridTileIconType::NoPower);
    return;
  }
  if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::NoPower, island::GamePlayMode::Normal)) {
    // Captures a Ref instead of this and tests Alive at tap time, because _building is a raw
    // pointer and may have gone since the icon was set.
    icon->SetOnClicked([self = host::Ref<PowerModuleView>(this)] {
      PowerModuleView* view = self.get();
      if (view != nullptr && view->Alive()) view->_building->OnPressed();
    });
  }
}

void PowerModuleView::Unsubscribe() {
  _powerSubscription.Reset();
  _watch.Reset();
}

}  // namespace fernwake::views
