/*
 * Replaces the base profit view's icon with two of its own, a partial one until the module is full
 * and a collect button from then on. SetProfitIcon and RemoveProfitIcon are the overrides that
 * switch them, and _partialShown together with the base's has-icon flag records what is up. Both
 * icons share CollectAction, which finds the module afresh at each tap.
 */
#include "views/buildings/modules/zoo_entrance_profit_building_module_view.h"

#include "buildings/zoo_entrance_building.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/icons/grid_tile_icon_kinds.h"

namespace fernwake::views {

using island::GamePlayMode;

void ZooEntranceProfitBuildingModuleView::Initialize(buildings::ZooEntranceBuilding& entrance,
                                                     OverlayManager* overlayManager, GridTileIconManager& iconManager,
                                                     ui::PlingManager* plingManager) {
  // The lifetime handed on is the entrance's, since the entrance owns the module.
  ProfitBuildingModuleView::Initialize(entrance.island::IGridObject::Lifetime(), entrance.ProfitModule(),
                                       overlayManager, iconManager, plingManager, nullptr);
}

// The cast is unchecked, so the base must never be bound to another kind of profit module; a null
// Module() stays null.
buildings::ZooEntranceProfitBuildingModule* ZooEntranceProfitBuildingModuleView::EntranceModule() const {
  // Bound only through the entrance's Initialize above.
  return static_cast<buildings::ZooEntranceProfitBuildingModule*>(Module());
}

GridTileIconAction ZooEntranceProfitBuildingModuleView::CollectAction() {
  const host::Ref<ZooEntranceProfitBuildingModuleView> self(this);
  return [self] {
    ZooEntranceProfitBuildingModuleView* view = self.get();
    if (buildings::ZooEntranceProfitBuildingModule* module = view != nullptr ? view->EntranceModule() : nullptr) {
      module->CollectProfit();
    }
  };
}

void ZooEntranceProfitBuildingModuleView::SetProfitIcon() {
  buildings::ZooEntranceProfitBuildingModule* module = EntranceModule();
  GridTileIconManager* icons = IconManager();
  if (module == nullptr || icons == nullptr) return;
  if (!module->IsFull()) {
    // The partial icon was given the module when it was made, so it is left standing rather than
    // rebuilt on each call.
    if (_partialShown) return;
    // After a full timer is collected the full button may still be there; it has to go before the
    // partial icon takes over.
    icons->RemoveIcon(GridTileIconType::ZooEntranceProfit);
    icons->RemoveIcon(GridTileIconType::ZooEntranceProfitPartial);
    auto* partial = icons->SetIcon<ZooEntranceCollectPartialGridTileIcon>(GridTileIconType::ZooEntranceProfitPartial,
                                                                          GamePlayMode::Normal);
    if (partial == nullptr) return;
    partial->Initialize(*module, CollectAction());
    _partialShown = true;
  } else {
    // Crossing to full swaps the icons: the partial one goes and its flag is cleared, so a later
    // drop below full can make a new one.
    if (_partialShown) {
      icons->RemoveIcon(GridTileIconType::ZooEntranceProfitPartial);
      _partialShown = false;
    }
    auto* full = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::ZooEntranceProfit, GamePlayMode::Normal);
    if (full == nullptr) return;
    full->Initialize(CollectAction());
  }
  SetHasIcon(true);
}

void ZooEntranceProfitBuildingModuleView::RemoveProfitIcon() {
  if (GridTileIconManager* icons = IconManager()) {
    icons->RemoveIcon(GridTileIconType::ZooEntranceProfit);
    if (_partialShown) icons->RemoveIcon(GridTileIconType::ZooEntranceProfitPartial);
  }
  // Cleared even without an icon manager; a flag left true would make SetProfitIcon return early
  // and show nothing.
  _partialShown = false;
  SetHasIcon(false);
}

}  // namespace fernwake::views
