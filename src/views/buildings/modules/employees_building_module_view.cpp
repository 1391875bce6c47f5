/*
 * Keeps the NoEmployees icon in step with the building. Initialize sets up the watch, and its
 * callback runs ToggleBalloon, which decides afresh from the current state instead of tracking
 * what changed. The module and building pointers are raw, so the lifetime has to be tested before
 * either is read.
 */
#include "views/buildings/modules/employees_building_module_view.h"

#include "buildings/tarn_building.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

void EmployeesBuildingModuleView::Initialize(buildings::EmployeesBuildingModule* module,
                                             buildings::TARNBuilding& building, GridTileIconManager& iconManager) {
  // Comes before the null return, so initializing again without a module still drops the earlier
  // building's handlers.
  Unsubscribe();
  _module = module;
  _building = &building;
  _lifetime = building.Lifetime();
  _iconManager = &iconManager;
  if (module == nullptr) return;
  _watch.Watch(_lifetime, module->SuspensionChangedEvent(), building, [this] { ToggleBalloon(); });
  ToggleBalloon();
}

void EmployeesBuildingModuleView::ToggleBalloon() {
  GridTileIconManager* icons = _iconManager.get();
  if (_lifetime.expired() || _module == nullptr || icons == nullptr) return;
  if (_building->State() == buildings::BuildingState::Normal && !_module->HasEmployees()) {
    icons->SetIcon<GridTileIcon>(GridTileIconType::NoEmployees, island::GamePlayMode::Normal);
  } else {
    icons->RemoveIcon(GridTileIconType::NoEmployees);
  }
}

void EmployeesBuildingModuleView::Unsubscribe() {
  _watch.Reset();
}

}  // namespace fernwake::views
