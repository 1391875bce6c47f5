/*
 * Turns a long press into a build confirm popup, once the building's island and that island's
 * builder both cast to the concrete classes the request needs.
 */
#include "buildings/builder/building_move_requests.h"

#include <memory>

#include "buildings/builder/building_builder.h"
#include "island/island.h"
#include "island/requests/island_popup_requests.h"

namespace fernwake::buildings {

void BuildingMoveRequests::RequestMove(TARNBuilding& building) {
  // A null island also casts to null and ends at the check below.
  auto* on = dynamic_cast<island::Island*>(building.Island());
  auto* builder = on ? dynamic_cast<BuildingBuilder*>(on->BuildingBuilder()) : nullptr;
  if (!builder) return;
  // A long-press move keeps the camera where the player looks.
  _popupManager.RequestSinglePopup(std::make_shared<island::BuildConfirmPopupRequest>(
      *builder, std::make_shared<MoveBuildingBuilderRequest>(building), false));
}

}  // namespace fernwake::buildings
