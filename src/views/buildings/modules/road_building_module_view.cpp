/*
 * Shows the MissingRoad icon over a Normal building without a road and passes its tap to the
 * module as a popup request. The watch calls ToggleBalloon on changes, and Initialize calls it
 * once for the starting state. Module() ties the raw pointer to the building's lifetime, so a null
 * from it also means _building must not be read.
 */
#include "views/buildings/modules/road_building_module_view.h"

#include "buildings/tarn_building.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

void RoadBuildingModuleView::Initialize(buildings::RoadBuildingModule* module, buildings::TARNBuilding& building,
                                        GridTileIconManager& iconManager) {
  Unsubscribe();
  _module = module;
  _building = &building;
  _lifetime = building.Lifetime();
  _iconManager = &iconManager;
  if (module == nullptr) return;
  _watch.Watch(_lifetime, module->SuspensionChangedEvent(), building, [this] { ToggleBalloon(); });
  ToggleBalloon();
}

buildings::RoadBuildingModule* RoadBuildingModuleView::Module() const {
  return _lifetime.expired() ? nullptr : _module;
}

void RoadBuildingModuleView::ToggleBalloon() {
  buildings::RoadBuildingModule* module = Module();
  GridTileIconManager* icons = _iconManager.get();
  if (module == nullptr || icons == nullptr) return;
  if (_building->State() != buildings::BuildingState::Normal || module->HasRoad()) {
    icons->RemoveIcon(GridTileIconType::MissingRoad);
    return;
  }
  // Follows the removal test on purpose: off the island, a building that has a road still loses
  // its icon, while one without a road keeps what it had and gets no new icon.
  if (!_building->IsOnIsland()) return;
  if (auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::MissingRoad, island::GamePlayMode::Normal)) {
    // An icon may still play its hide animation after this view went: the tap finds both alive.
    icon->SetOnClicked([self = host::Ref<RoadBuildingModuleView>(this)] {
      if (RoadBuildingModuleView* view = self.get()) {
        if (buildings::RoadBuildingModule* m = view->Module()) m->RequestMissingRoadPopup();
      }
    });
  }
}

void RoadBuildingModuleView::Unsubscribe() {
  _watch.Reset();
}

}  // namespace fernwake::views
