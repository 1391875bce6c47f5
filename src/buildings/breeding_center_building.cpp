/*
 * Sends a tap on the center to one of two popups, or to the base class outside Normal; in Normal
 * the answer is true whichever popup is asked for.
 */
#include "buildings/breeding_center_building.h"

#include <memory>

#include "buildings/breeding_center_overview_popup_request.h"

namespace fernwake::buildings {

bool BreedingCenterBuilding::OnPressed() {
  if (State() != BuildingState::Normal) return TARNBuilding::OnPressed();
  if (!RoadModule() || RoadModule()->HasRoad()) {
    Dependencies().PopupManager.RequestSinglePopup(std::make_shared<BreedingCenterOverviewPopupRequest>());
  } else {
    RoadModule()->RequestMissingRoadPopup();
  }
  return true;
}

}  // namespace fernwake::buildings
