/*
 * Turns a tap into one popup request that carries the building, its lifetime and its record, and
 * always takes the press.
 */
#include "buildings/modules/building_popup_building_module.h"

#include <memory>

#include "buildings/building_popup_request.h"
#include "buildings/tarn_building.h"

namespace fernwake::buildings {

bool BuildingPopupBuildingModule::OnPressed() {
  _popupManager.RequestSinglePopup(std::make_shared<BuildingPopupRequest>(
      _building, _building.Lifetime(), _building.BuildingProperties(), false));
  return true;
}

}  // namespace fernwake::buildings
