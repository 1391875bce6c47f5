#pragma once
// Move mode as a long press on a placed building opens it: the build confirm popup with a move
// request for the building on its island's builder (the popup starts the mode at the building's
// own cell). A building on no playable island, or on one without the builder, opens nothing.

#include "app/popups/popup_manager.h"
#include "buildings/grid_tile_dependencies.h"

namespace fernwake::buildings {

class BuildingMoveRequests final : public IBuildingMoveRequests {
 public:
  // The popup manager outlives this.
  explicit BuildingMoveRequests(app::PopupManager& popupManager) : _popupManager(popupManager) {}
  void RequestMove(TARNBuilding& building) override;

 private:
  app::PopupManager& _popupManager;
};

}  // namespace fernwake::buildings
